/*
 * Base of the record windows: it shows one table row at a time, builds a button strip and Ctrl
 * shortcuts from kBotoes, and ties table columns to controls through vinculaCampo. Rows come page
 * by page from ModeloPaginado; m_linha is the shown row (-1 for none), m_registro its values,
 * m_estado Navegando, Editando or Inserindo. Data flows Abre, carrega, mostraLinha, mostraRegistro
 * into the controls, and back through valorDoControle and m_alteradas into gravaRegistro on Salva.
 * Derived windows hook in through antes* methods, which can veto a step, and depois* methods run
 * after it.
 */
#include "kit/frmbasecadastro.h"

#include "banco/esquema.h"
#include "base/conversoes.h"
#include "base/estado.h"
#include "cadastro/numeracao.h"
#include "cadastro/registro.h"
#include "kit/caixadata.h"
#include "kit/dialogos.h"
#include "kit/filtrocadastros.h"
#include "kit/formularios.h"
#include "kit/frmajuda.h"
#include "kit/frmirpara.h"
#include "kit/frmpesquisa.h"
#include "kit/janelamodal.h"
#include "kit/janelas.h"

#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QStyle>
#include <QTimer>

namespace {

// criaBarra looks up definitions as kBotoes[static_cast<int>(b)], so the array must keep
// BotaoCadastro's order with one entry per value. criaAtalhos and teclaDaJanela walk the whole
// array.
struct DefinicaoBotao
{
    BotaoCadastro botao;
    const char* nome;
    const char* dica; // UTF-8
    QKeyCombination tecla;
    QStyle::StandardPixmap figura;
};

// In the order of the window's keys.
const DefinicaoBotao kBotoes[] = {
    {BotaoCadastro::Primeiro, "btnBasePrimeiro", "Primeiro [ Ctrl + Home ]", Qt::CTRL | Qt::Key_Home,
     QStyle::SP_MediaSkipBackward},
    {BotaoCadastro::Anterior, "btnBaseAnterior", "Anterior [ Ctrl + Seta para Esquerda ]",
     Qt::CTRL | Qt::Key_Left, QStyle::SP_MediaSeekBackward},
    {BotaoCadastro::Proximo, "btnBaseProximo", "Próximo [ Ctrl + Seta para Direita ]",
     Qt::CTRL | Qt::Key_Right, QStyle::SP_MediaSeekForward},
    {BotaoCadastro::Ultimo, "btnBaseUltimo", "Último [ Ctrl + End ]", Qt::CTRL | Qt::Key_End,
     QStyle::SP_MediaSkipForward},
    {BotaoCadastro::Insere, "btnBaseInsere", "Incluir [ Ctrl + Insert ]", Qt::CTRL | Qt::Key_Insert,
     QStyle::SP_FileIcon},
    {BotaoCadastro::Exclui, "btnBaseExclui", "Excluir [ Ctrl + Delete ]", Qt::CTRL | Qt::Key_Delete,
     QStyle::SP_TrashIcon},
    {BotaoCadastro::Salva, "btnBaseSalva", "Salvar [ Ctrl + S ]", Qt::CTRL | Qt::Key_S,
     QStyle::SP_DialogSaveButton},
    {BotaoCadastro::Cancela, "btnBaseCancela", "Cancelar [ Ctrl + Backspace ]", Qt::CTRL | Qt::Key_Backspace,
     QStyle::SP_DialogCancelButton},
    {BotaoCadastro::Pesquisa, "btnBasePesquisa", "Pesquisar [ Ctrl + F ]", Qt::CTRL | Qt::Key_F,
     QStyle::SP_FileDialogContentsView},
    // The hint names Ctrl+E; the key is Ctrl+D, as the edit-state message says.
    {BotaoCadastro::Edita, "btnBaseEdita", "Editar [ Ctrl + E ]", Qt::CTRL | Qt::Key_D,
     QStyle::SP_FileDialogDetailedView},
};

// Incluir and Excluir drawn here in colour: the style's page and bin are grey even when
// enabled, and read as off next to the coloured arrows.
QPixmap FiguraColorida(BotaoCadastro b, const QSize& tamanho)
{
    // Worked example at 22 px: the circle spans 1.76 to 20.24, the border is 1 px wide, and each
    // arm of the white bar is 4.84 long and 2.86 thick. Insere adds the vertical arm to make a
    // plus; Exclui keeps only the minus.
    QPixmap px(tamanho);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal l = tamanho.width();
    const QRectF circulo(l * 0.08, l * 0.08, l * 0.84, l * 0.84);
    const bool inclui = b == BotaoCadastro::Insere;
    p.setPen(QPen(inclui ? QColor(30, 110, 40) : QColor(150, 20, 20), l / 22.0));
    p.setBrush(inclui ? QColor(60, 160, 70) : QColor(205, 45, 40));
    p.drawEllipse(circulo);
    p.setPen(QPen(Qt::white, l * 0.13, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = circulo.center();
    const qreal braco = l * 0.22;
    p.drawLine(QPointF(c.x() - braco, c.y()), QPointF(c.x() + braco, c.y()));
    if (inclui) p.drawLine(QPointF(c.x(), c.y() - braco), QPointF(c.x(), c.y() + braco));
    return px;
}

// Salvar and Cancelar take the places of Primeiro and Anterior; Pesquisar sits after Editar
// and moves into its place when Editar is hidden.
const BotaoCadastro kOrdemNaBarra[] = {
    BotaoCadastro::Salva,   BotaoCadastro::Cancela,  BotaoCadastro::Primeiro, BotaoCadastro::Anterior,
    BotaoCadastro::Proximo, BotaoCadastro::Ultimo,   BotaoCadastro::Insere,   BotaoCadastro::Exclui,
    BotaoCadastro::Edita,   BotaoCadastro::Pesquisa,
};

// Shown by BuscaCodigo and Pesquisa when asked to move while a record is being edited.
const QString kMsgNavegar =
    QStringLiteral("<b>Salve</b> ou <b>cancele</b> as alterações neste registro antes de navegar !!");

QMetaProperty PropriedadeDe(const QWidget* controle, const QByteArray& nome)
{
    const QMetaObject* mo = controle->metaObject();
    // An empty name gives the control's USER property, the one Qt marks as its value. An unknown
    // name gives an invalid property, which vinculaCampo reports.
    if (nome.isEmpty()) return mo->userProperty();
    return mo->property(mo->indexOfProperty(nome.constData()));
}

} // namespace

// The table is not read here. Abre runs from preparaPrimeiraExibicao, so bindings made in a
// derived constructor are already in place. criaBarra fills m_botoes before atualizaBotoes reads
// every slot of it.
TfrmBaseCadastro::TfrmBaseCadastro(const QString& tabela, QWidget* parent)
    : TfrmBaseGeral(parent), m_tabela(tabela), m_tipo(TipoDaTabela(tabela))
{
    setObjectName(QStringLiteral("frmBaseCadastro"));
    DefineAjuda(this, 0, tabela); // a record window's help keyword is its table
    m_quPrincipal = new ModeloPaginado(this);
    m_quPrincipal->setObjectName(QStringLiteral("quPrincipal"));
    criaBarra();
    criaAtalhos();
    TFiltroCadastros::Registra(this);
    atualizaBotoes();
}

TfrmBaseCadastro::~TfrmBaseCadastro()
{
    // QWidget's destructor moves the focus away and would call back into a half-destroyed window.
    TFiltroCadastros::Remove(this);
}

void TfrmBaseCadastro::criaBarra()
{
    // The buttons sit in a strip of fixed width, left-aligned: when the navigation buttons hide,
    // Salvar and Cancelar stand where Primeiro and Anterior were.
    const int largura = 36, espaco = 4, maisLargo = 8; // the browse state shows at most eight
    auto* faixa = new QWidget(pnlBaixo());
    faixa->setObjectName(QStringLiteral("pnlBotoesCadastro"));
    // The strip is 8 × 36 + 8 × 4 + 8 = 328 px wide: room for eight buttons and their gaps.
    faixa->setFixedWidth(maisLargo * largura + maisLargo * espaco + 8);
    auto* l = new QHBoxLayout(faixa);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(espaco);
    // The strip goes just before the close button only when pnlBaixo's layout is a QHBoxLayout.
    if (auto* barra = qobject_cast<QHBoxLayout*>(pnlBaixo()->layout()))
        barra->insertWidget(barra->indexOf(btnFecharForm()), faixa);
    for (BotaoCadastro b : kOrdemNaBarra) {
        // m_botoes is indexed by the enum, not by place in the strip, so atualizaBotoes finds each
        // button whatever the visual order is.
        const DefinicaoBotao& d = kBotoes[static_cast<int>(b)];
        auto* botao = new QPushButton;
        botao->setObjectName(QString::fromLatin1(d.nome));
        // The style's own disabled glyphs are barely lighter than the grey ones it shows
        // enabled: an off button is drawn faint so it plainly looks off.
        const QIcon figura = style()->standardIcon(d.figura);
        const bool colorida = b == BotaoCadastro::Insere || b == BotaoCadastro::Exclui;
        QIcon icone;
        // Each icon gets 22 and 44 px images, the larger one for high-density screens, plus a
        // disabled copy of each drawn at 30% opacity.
        for (const QSize& tamanho : {QSize(22, 22), QSize(44, 44)}) {
            const QPixmap normal = colorida ? FiguraColorida(b, tamanho) : figura.pixmap(tamanho);
            QPixmap apagado(normal.size());
            apagado.fill(Qt::transparent);
            QPainter p(&apagado);
            p.setOpacity(0.3);
            p.drawPixmap(0, 0, normal);
            p.end();
            icone.addPixmap(normal, QIcon::Normal);
            icone.addPixmap(apagado, QIcon::Disabled);
        }
        botao->setIcon(icone);
        botao->setIconSize(QSize(22, 22));
        botao->setFixedSize(largura, 32);
        botao->setFocusPolicy(Qt::NoFocus); // the focus stays in the record's controls
        const QString dica = QString::fromUtf8(d.dica);
        AplicaHint(botao, dica);
        // The accessible name is the hint's first word: "Primeiro [ Ctrl + Home ]" gives
        // "Primeiro".
        botao->setAccessibleName(dica.section(QLatin1Char(' '), 0, 0));
        l->addWidget(botao);
        // Clicks and shortcuts both go through acionaBotao, so the same state check applies to
        // both.
        connect(botao, &QPushButton::clicked, this, [this, b] { acionaBotao(b); });
        m_botoes[static_cast<int>(b)] = botao;
    }
    l->addStretch();
}

void TfrmBaseCadastro::criaAtalhos()
{
    for (const DefinicaoBotao& d : kBotoes) {
        auto* atalho = new QShortcut(QKeySequence(d.tecla), this);
        // A key counts only while the focus is inside this window. m_atalhos keeps the shortcuts
        // so focoMudou can switch them off.
        atalho->setContext(Qt::WidgetWithChildrenShortcut);
        const BotaoCadastro b = d.botao;
        connect(atalho, &QShortcut::activated, this, [this, b] { acionaBotao(b); });
        m_atalhos << atalho;
    }
}

void TfrmBaseCadastro::acionaBotao(BotaoCadastro b)
{
    // The action runs only when BotaoAge allows this button for the current state and record
    // count, so the key of a hidden or disabled button does nothing.
    if (!BotaoAge(b, m_estado, totalRegistros())) return;
    switch (b) {
    case BotaoCadastro::Primeiro:
        Primeiro();
        break;
    case BotaoCadastro::Anterior:
        Anterior();
        break;
    case BotaoCadastro::Proximo:
        Proximo();
        break;
    case BotaoCadastro::Ultimo:
        Ultimo();
        break;
    case BotaoCadastro::Insere:
        Insere();
        break;
    case BotaoCadastro::Exclui:
        Exclui();
        break;
    case BotaoCadastro::Salva:
        Salva();
        break;
    case BotaoCadastro::Cancela:
        Cancela();
        break;
    case BotaoCadastro::Pesquisa:
        Pesquisa();
        break;
    case BotaoCadastro::Edita:
        Edita();
        break;
    }
}

bool TfrmBaseCadastro::noEditorRico(const QObject* objeto) const
{
    // True when objeto is a marked editor or lies anywhere below one in the object tree; null
    // gives false.
    for (QWidget* editor : m_editoresRicos) {
        for (const QObject* o = objeto; o; o = o->parent())
            if (o == editor) return true;
    }
    return false;
}

// novo is a widget of this window (TFiltroCadastros).
void TfrmBaseCadastro::focoMudou(QWidget* novo)
{
    // While the focus is in a rich-text editor, all of the window's shortcuts are off, so the
    // editor keeps its own Ctrl keys.
    const bool livre = !noEditorRico(novo);
    for (QShortcut* a : std::as_const(m_atalhos))
        a->setEnabled(livre);
}

// A key about to reach a widget of this window (TFiltroCadastros). Text boxes claim Ctrl+Left,
// Ctrl+Delete, Ctrl+Insert... for themselves; the window's keys win, except in a rich-text editor.
bool TfrmBaseCadastro::teclaDaJanela(QObject* objeto, QKeyEvent* e)
{
    if (noEditorRico(objeto)) return false;
    const QKeyCombination tecla = e->keyCombination();
    for (const DefinicaoBotao& d : kBotoes) {
        if (d.tecla == tecla) {
            // For any combination in kBotoes the event is left ignored and true is returned, so
            // the text box does not take the key for itself.
            e->ignore();
            return true;
        }
    }
    return false;
}

int TfrmBaseCadastro::totalRegistros() const
{
    return m_quPrincipal->total();
}

void TfrmBaseCadastro::atualizaBotoes()
{
    // Visibility and enabling both come from CalculaBotoes, which also weighs the UsaBotaoEditar
    // setting. Every one of the QtdBotoesCadastro slots must have been filled by criaBarra.
    const SituacaoBotoes s = CalculaBotoes(m_estado, registroAtual(), totalRegistros(),
                                           Config().logico(Configuracao::UsaBotaoEditar));
    for (int i = 0; i < QtdBotoesCadastro; ++i) {
        m_botoes[i]->setVisible(s[i].visivel);
        m_botoes[i]->setEnabled(s[i].habilitado);
    }
}

// ---- Binding ---------------------------------------------------------------------------

void TfrmBaseCadastro::vinculaCampo(const QString& coluna, QWidget* controle, const QByteArray& propriedade)
{
    if (!controle) return;
    // A missing property is only reported; the binding is kept anyway.
    if (!PropriedadeDe(controle, propriedade).isValid())
        qWarning("vinculaCampo(%s): %s has no such property", qUtf8Printable(coluna),
                 controle->metaObject()->className());
    // Vinculo's fields, in order: column, control, property name, reader, writer, and the display
    // function of a free control.
    m_vinculos.append(Vinculo{coluna, controle, propriedade, {}, {}, {}});
    vigia(controle);
}

void TfrmBaseCadastro::vinculaCampo(const QString& coluna, QWidget* controle, std::function<QVariant()> le,
                                    std::function<void(const QVariant&)> mostra)
{
    if (!controle) return;
    // For controls whose value is not a single property: le gives the value to store and mostra
    // shows a stored one.
    m_vinculos.append(Vinculo{coluna, controle, {}, std::move(le), std::move(mostra), {}});
    vigia(controle);
}

void TfrmBaseCadastro::vinculaControle(QWidget* controle, std::function<void()> mostra)
{
    if (!controle) return;
    // A control tied to no column. mostraRegistro calls mostra each time a record is shown, and
    // gravaRegistro skips the control, but its changes still start editing through vigia.
    m_vinculos.append(Vinculo{QString(), controle, {}, {}, {}, std::move(mostra)});
    vigia(controle);
}

void TfrmBaseCadastro::marcaEditorRico(QWidget* editor)
{
    // A marked editor keeps its own keys, through focoMudou and teclaDaJanela. A null editor or
    // one already listed is ignored.
    if (editor && !m_editoresRicos.contains(editor)) m_editoresRicos << editor;
}

void TfrmBaseCadastro::vigia(QWidget* controle)
{
    // Only the USER property's notify signal is watched, even when another property is bound, and
    // a control whose USER property has no notify signal is not watched at all. UniqueConnection
    // stops a control bound twice from calling controleAlterado twice.
    const QMetaProperty p = controle->metaObject()->userProperty();
    if (!p.hasNotifySignal()) return;
    const int slot = metaObject()->indexOfSlot("controleAlterado()");
    connect(controle, p.notifySignal(), this, metaObject()->method(slot), Qt::UniqueConnection);
}

const TfrmBaseCadastro::Vinculo* TfrmBaseCadastro::vinculoDa(const QString& coluna) const
{
    // The match ignores case. The first binding of a column wins, and free controls (empty column)
    // never match.
    for (const Vinculo& v : m_vinculos)
        if (!v.coluna.isEmpty() && v.coluna.compare(coluna, Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
}

QVariant TfrmBaseCadastro::valorDoControle(const Vinculo& v) const
{
    if (v.le) return v.le();
    const QMetaProperty p = PropriedadeDe(v.controle, v.propriedade);
    const QVariant valor = p.read(v.controle);
    // A date box that is empty passes an invalid QDate to DataParaBanco. A date-time is stored as
    // yyyy-MM-dd HH:mm:ss text, or null when invalid. A ticked check box gives 1.
    switch (p.metaType().id()) {
    case QMetaType::QDate:
        if (auto* caixa = qobject_cast<const QDateEdit*>(v.controle))
            return DataParaBanco(DataDaCaixa(caixa));
        return DataParaBanco(valor.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant();
    }
    case QMetaType::Bool:
        return valor.toBool() ? 1 : 0;
    default:
        return valor;
    }
}

void TfrmBaseCadastro::mostraNoControle(const Vinculo& v, const QVariant& valor)
{
    // A counter rather than a flag, because mostraRegistro calls this while already counting.
    // controleAlterado ignores every signal raised while it is above zero.
    ++m_mostrando;
    if (v.mostra) {
        v.mostra(valor);
    } else {
        const QMetaProperty p = PropriedadeDe(v.controle, v.propriedade);
        switch (p.metaType().id()) {
        case QMetaType::QDate:
            if (auto* caixa = qobject_cast<QDateEdit*>(v.controle))
                MostraData(caixa, BancoParaData(valor));
            else
                p.write(v.controle, BancoParaData(valor));
            break;
        case QMetaType::QDateTime:
            p.write(v.controle,
                    QDateTime::fromString(valor.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            break;
        case QMetaType::Bool:
            p.write(v.controle, ValorBooleano(valor));
            break;
        case QMetaType::QString:
            p.write(v.controle, valor.toString());
            break;
        default:
            // Other types get a null QVariant for NULL columns, rather than a QVariant that holds
            // a null value.
            p.write(v.controle, valor.isNull() ? QVariant() : valor);
            break;
        }
    }
    --m_mostrando;
}

void TfrmBaseCadastro::mostraRegistro()
{
    ++m_mostrando;
    // Without a record there is nothing to change: the bound controls wait for "Incluir".
    const bool temRegistro = m_linha >= 0 || emEdicao();
    for (const Vinculo& v : std::as_const(m_vinculos)) {
        if (v.coluna.isEmpty()) {
            // Free controls show themselves through mostraLivre; without it, their user property
            // is reset with an empty QVariant.
            if (v.mostraLivre)
                v.mostraLivre();
            else {
                const QMetaProperty p = v.controle->metaObject()->userProperty();
                if (p.isValid()) p.write(v.controle, QVariant());
            }
        } else {
            mostraNoControle(v, temRegistro ? m_registro.value(v.coluna) : QVariant());
        }
        // Only what the base itself disabled is enabled again: the derived window's own
        // choices stay.
        if (!temRegistro && v.controle->isEnabled()) {
            v.controle->setEnabled(false);
            // m_desabilitados holds QPointers, so a control deleted in the meantime is skipped
            // when controls are enabled again. For example, on an empty table every enabled bound
            // control is switched off, and after Incluir those come back.
            m_desabilitados << v.controle;
        }
    }
    if (temRegistro) {
        for (const QPointer<QWidget>& c : std::as_const(m_desabilitados))
            if (c) c->setEnabled(true);
        m_desabilitados.clear();
    }
    --m_mostrando;
}

void TfrmBaseCadastro::controleAlterado()
{
    // Changes the window makes itself (m_mostrando above zero) and changes made while already
    // editing do not ask again.
    if (m_mostrando > 0 || emEdicao()) return;
    // Refused: the controls show the stored record again, once the control's own handlers of
    // this change have run (they would otherwise put the typed text back).
    if (!pedeEdicao())
        QTimer::singleShot(0, this, [this] {
            if (!emEdicao()) mostraRegistro();
        });
}

QVariant TfrmBaseCadastro::campo(const QString& coluna) const
{
    // While there is a record, a bound column is read from its control, meaning what the user
    // typed, not from m_registro. Otherwise the stored value comes back, which is null on an empty
    // record.
    if (const Vinculo* v = vinculoDa(coluna); v && (m_linha >= 0 || emEdicao())) return valorDoControle(*v);
    return m_registro.value(coluna);
}

bool TfrmBaseCadastro::defineCampo(const QString& coluna, const QVariant& valor)
{
    if (m_registro.indexOf(coluna) < 0) return false;
    // Only columns of the current record can be set. Editing starts first if needed, and the call
    // fails when that is refused.
    if (!emEdicao() && !pedeEdicao()) return false;
    m_registro.setValue(coluna, valor);
    // Kept in lower case in m_alteradas, so gravaRegistro writes the column even when no control
    // is bound to it. A bound control is updated too; mostraNoControle raises m_mostrando, so this
    // does not start editing again.
    m_alteradas.insert(coluna.toLower());
    if (const Vinculo* v = vinculoDa(coluna)) mostraNoControle(*v, valor);
    return true;
}

// ---- Loading and moving ----------------------------------------------------------------

void TfrmBaseCadastro::defineColunasSobDemanda(const QStringList& colunas)
{
    // Lower case, to match m_colunas, which registroDaLinha and consultaPaginada check against.
    m_sobDemanda.clear();
    for (const QString& c : colunas)
        m_sobDemanda << c.toLower();
}

QSqlRecord TfrmBaseCadastro::registroDaLinha(int linha) const
{
    // Page rows leave out the on-demand columns, which consultaPaginada drops, so for this one row
    // they are read by rowid and appended.
    QSqlRecord registro = m_quPrincipal->record(linha);
    // An empty record means the row is gone. It is returned as it is so mostraLinha can count
    // again.
    if (m_sobDemanda.isEmpty() || registro.isEmpty()) return registro;
    QStringList existentes;
    for (const QString& c : m_sobDemanda)
        if (m_colunas.contains(c)) existentes << c;
    if (existentes.isEmpty()) return registro;
    const qint64 rowid = registro.value(QLatin1String(ColunaRowid)).toLongLong();
    const Resultado<QSqlRecord> grandes = LeColunasDoRegistro(m_tabela, rowid, existentes);
    const QSqlRecord vazios = Conexao().record(m_tabela);
    // On a failed read the columns are still appended, cleared, from the table's empty record. The
    // record keeps the same shape, its controls show null, and the error is only logged.
    for (const QString& c : existentes) {
        QSqlField campo = grandes ? grandes->field(c) : vazios.field(c);
        if (!grandes) campo.clear();
        registro.append(campo);
    }
    if (!grandes) qWarning("%s: %s", qUtf8Printable(objectName()), qUtf8Printable(grandes.erro()));
    return registro;
}

void TfrmBaseCadastro::preparaPrimeiraExibicao()
{
    TfrmBaseGeral::preparaPrimeiraExibicao();
    // Opens only once, at the first display; later displays leave the loaded rows alone.
    if (!m_aberta) Abre();
}

bool TfrmBaseCadastro::Abre()
{
    m_aberta = true;
    // Abre also sets the state back to browsing and reads the column list again before loading the
    // first row.
    m_estado = EstadoCadastro::Navegando;
    m_colunas = ColunasDaTabela(m_tabela);
    // A binding to a column the table lacks only gets a warning here; gravaRegistro refuses to
    // save it.
    for (const Vinculo& v : std::as_const(m_vinculos))
        if (!v.coluna.isEmpty() && !m_colunas.contains(v.coluna.toLower()))
            qWarning("%s: %s has no column %s", qUtf8Printable(objectName()), qUtf8Printable(m_tabela),
                     qUtf8Printable(v.coluna));
    return carrega(-1, 0);
}

ConsultaPaginada TfrmBaseCadastro::consultaPaginada() const
{
    // A derived window with its own non-empty query pages through that query instead. Otherwise
    // the table's rows for the current user are paged, without the on-demand columns.
    if (const ConsultaSQL propria = consultaRegistros(); !propria.sql.isEmpty())
        return PaginasDaConsulta(propria);
    QStringList colunas;
    if (!m_sobDemanda.isEmpty())
        for (const QString& c : m_colunas)
            if (!m_sobDemanda.contains(c)) colunas << c;
    return ConsultaRegistrosPaginada(m_tabela, Estado().UsuarioAtual, colunas);
}

bool TfrmBaseCadastro::carrega(qint64 rowidAlvo, int linhaSeNaoAchar)
{
    // One count and one page: the other rows are read when the window moves to them.
    if (const Resultado<> r = m_quPrincipal->abre(consultaPaginada()); !r) {
        // On failure the window shows no record but keeps the table's empty field list, so
        // bindings still find their columns.
        m_linha = -1;
        m_registro = Conexao().record(m_tabela);
        mostraRegistro();
        atualizaBotoes();
        mostraErro(r.erro());
        return false;
    }
    const int total = totalRegistros();
    int linha = -1;
    // rowidAlvo finds a row wherever the sort puts it, as after saving a new record.
    if (rowidAlvo >= 0) {
        const Resultado<int> achada = m_quPrincipal->linhaOnde(QLatin1String(ColunaRowid), rowidAlvo);
        if (achada) linha = *achada;
    }
    // Example: deleting row 4, the last of five, leaves a total of 4, and qBound(0, 4, 3) shows
    // row 3. With no rows at all, linha stays -1.
    if (linha < 0 && total > 0) linha = qBound(0, linhaSeNaoAchar, total - 1);
    mostraLinha(linha);
    return true;
}

// Shows the record at this row (from 0; -1: none). A row deleted by someone else since the count
// is not there any more: the records are counted again and the nearest one is shown.
void TfrmBaseCadastro::mostraLinha(int linha)
{
    QSqlRecord registro;
    if (linha >= 0) {
        registro = registroDaLinha(linha);
        if (registro.isEmpty()) {
            // Example: row 9 is asked for, but another window deleted rows and the recount gives
            // 7, so row 6 is shown. A failed recount shows no record.
            if (!m_quPrincipal->recarrega()) {
                mostraErro(m_quPrincipal->ultimoErro());
                linha = -1;
            } else {
                linha = qMin(linha, totalRegistros() - 1);
                if (linha >= 0) registro = registroDaLinha(linha);
                if (registro.isEmpty()) linha = -1;
            }
        }
    }
    m_linha = linha;
    m_registro = m_linha >= 0 ? registro : Conexao().record(m_tabela);
    // Moving drops the columns set through defineCampo and Insere.
    m_alteradas.clear();
    mostraRegistro();
    atualizaBotoes();
    depoisRolar();
}

bool TfrmBaseCadastro::VaiPara(int registro)
{
    // registro counts from 1. The move is refused while editing or outside 1..total; the result
    // says whether a row is now shown.
    if (emEdicao() || registro < 1 || registro > totalRegistros()) return false;
    mostraLinha(registro - 1);
    return m_linha >= 0;
}

bool TfrmBaseCadastro::VaiParaCodigo(qint64 codigo)
{
    if (emEdicao()) return false;
    const Resultado<int> linha = m_quPrincipal->linhaOnde(QStringLiteral("codigo"), codigo);
    // linhaOnde gives a 0-based row, or a negative one when no row has that code.
    if (!linha || *linha < 0) return false;
    return VaiPara(*linha + 1);
}

void TfrmBaseCadastro::Primeiro()
{
    VaiPara(1);
}

void TfrmBaseCadastro::Anterior()
{
    // VaiPara refuses to move while editing, so this move saves a pending edit first and stays put
    // if the save fails. registroAtual() is read after the save, which reloads and may put the
    // record at another row.
    if (emEdicao() && !Salva()) return;
    VaiPara(registroAtual() - 1);
}

void TfrmBaseCadastro::Proximo()
{
    VaiPara(registroAtual() + 1);
}

void TfrmBaseCadastro::Ultimo()
{
    // The end is where rows added or deleted by another window show first: counted again.
    if (!emEdicao()) {
        const Resultado<bool> r = m_quPrincipal->recarregaSeMudou();
        if (!r) mostraErro(r.erro());
        // When the recount finds the table empty, no record is shown. A failed check is reported,
        // but the move to the last row still happens.
        if (r && *r && totalRegistros() == 0) return mostraLinha(-1);
    }
    VaiPara(totalRegistros());
}

// ---- States ----------------------------------------------------------------------------

bool TfrmBaseCadastro::pedeEdicao()
{
    if (emEdicao()) return true;
    // Outside editing, a change can only start editing when a row is shown.
    if (m_linha < 0) return false;
    return entraEdicao(false);
}

bool TfrmBaseCadastro::entraEdicao(bool pedidoDoBotao)
{
    // With UsaBotaoEditar set, typing cannot start editing; only Editar, through pedidoDoBotao,
    // can.
    if (Config().logico(Configuracao::UsaBotaoEditar) && !pedidoDoBotao) {
        Mensagem(
            QStringLiteral("O cadastro não está em modo de edição. Clique no botão <b>Editar</b> ou tecle "
                           "<b>Ctrl+D</b> para colocar o cadatro em estado de edição !!"),
            QStringLiteral("Erro"), mbErro);
        return false;
    }
    // antesEditar can veto. The state and buttons change before depoisEditar runs.
    if (!antesEditar()) return false;
    m_estado = EstadoCadastro::Editando;
    atualizaBotoes();
    depoisEditar();
    return true;
}

bool TfrmBaseCadastro::Edita()
{
    if (emEdicao() || m_linha < 0) return false;
    return entraEdicao(true);
}

bool TfrmBaseCadastro::Insere()
{
    if (emEdicao()) return false;
    if (!antesInserir()) return false;

    // The new record starts from the table's field list with every value null. An empty list means
    // the table was not found.
    QSqlRecord novo = Conexao().record(m_tabela);
    if (novo.isEmpty()) {
        mostraErro(QStringLiteral("Tabela não encontrada: ") + m_tabela);
        return false;
    }
    QSet<QString> alteradas;
    if (m_tipo != TipoTabelaCadastro::Usuarios) {
        // The number is taken now and kept even when the record is cancelled.
        const bool porUsuario = m_tipo == TipoTabelaCadastro::PorUsuario;
        const int usuario = Estado().UsuarioAtual;
        Transacao t;
        // ProximoCodigo runs in a transaction of its own, committed here, apart from the one
        // gravaRegistro opens later.
        Resultado<qint64> proximo =
            t.iniciada() ? ProximoCodigo(m_tabela, usuario, porUsuario) : Falha(t.erro());
        if (proximo) {
            // A failed commit is handled like a failed ProximoCodigo: the error is shown and no
            // record is started.
            if (const Resultado<> r = t.confirma(); !r) proximo = r.falha();
        }
        if (!proximo) {
            mostraErro(proximo.erro());
            return false;
        }
        const qint64 codigo = *proximo;
        novo.setValue(QStringLiteral("codigo"), codigo);
        alteradas.insert(QStringLiteral("codigo"));
        if (porUsuario) {
            novo.setValue(QStringLiteral("usuario"), usuario);
            alteradas.insert(QStringLiteral("usuario"));
        }
    }
    m_registro = novo;
    // codigo and usuario go into m_alteradas so gravaRegistro writes them even when no control is
    // bound to them.
    m_alteradas = alteradas;
    // m_linha is left as it was, so Cancelar returns to the row shown before.
    m_estado = EstadoCadastro::Inserindo;
    mostraRegistro();
    novoRegistro();
    atualizaBotoes();
    depoisInserir();
    return true;
}

bool TfrmBaseCadastro::gravaRegistro(qint64* rowid, QString* erro)
{
    QStringList colunas;
    QVariantList valores;
    // poe adds a column only once, and the first value given wins. A column the table lacks stops
    // the save with a message before anything is written.
    auto poe = [&](const QString& coluna, const QVariant& valor) {
        const QString c = coluna.toLower();
        if (colunas.contains(c)) return true;
        if (!m_colunas.contains(c)) {
            *erro = QStringLiteral("A tabela %1 não tem a coluna %2.").arg(m_tabela, coluna);
            return false;
        }
        colunas << c;
        valores << valor;
        return true;
    };
    // Bound controls go first, then columns set through Insere or defineCampo, so for a bound
    // column the control's value is the one stored.
    for (const Vinculo& v : std::as_const(m_vinculos))
        if (!v.coluna.isEmpty() && !poe(v.coluna, valorDoControle(v))) return false;
    for (const QString& c : std::as_const(m_alteradas))
        if (!poe(c, m_registro.value(c))) return false;

    Transacao t;
    if (!t.iniciada()) {
        *erro = t.erro();
        return false;
    }
    const bool inserindo = m_estado == EstadoCadastro::Inserindo;
    Resultado<> r;
    // Inserting returns the new rowid, and updating uses the rowid of the record being edited.
    // Either way *rowid lets Salva show that same row after reloading.
    if (inserindo) {
        const Resultado<qint64> inserido = InsereRegistro(m_tabela, colunas, valores);
        if (inserido) *rowid = *inserido;
        r = inserido;
    } else {
        *rowid = m_registro.value(QLatin1String(ColunaRowid)).toLongLong();
        r = AtualizaRegistro(m_tabela, *rowid, colunas, valores);
    }
    if (!r) {
        *erro = r.erro();
        return false;
    }
    // salvaNaTransacao gets the code just written when codigo is among the columns, otherwise the
    // record's stored code.
    const qint64 codigo = colunas.contains(QStringLiteral("codigo"))
                              ? valores.at(colunas.indexOf(QStringLiteral("codigo"))).toLongLong()
                              : m_registro.value(QStringLiteral("codigo")).toLongLong();
    // salvaNaTransacao runs inside the same transaction, before the commit, so its failure fails
    // the whole save.
    Resultado<> fim = salvaNaTransacao(codigo);
    if (fim) fim = t.confirma();
    if (!fim) {
        *erro = fim.erro();
        return false;
    }
    return true;
}

bool TfrmBaseCadastro::Salva()
{
    if (!emEdicao()) return false;
    // A date typed wrong is corrected, never stored as "no date".
    if (!ConfereDatasDigitadas(this)) return false;
    // antesSalvar can veto after the dates are checked and before anything is written.
    if (!antesSalvar()) return false;
    qint64 rowid = -1;
    QString erro;
    if (!gravaRegistro(&rowid, &erro)) {
        // Nothing was stored; the record stays in its state with what was typed.
        mostraErro(erro);
        return false;
    }
    // The state goes back to browsing before the reload. carrega finds the saved row by its rowid,
    // or falls back to the row shown before.
    m_estado = EstadoCadastro::Navegando;
    carrega(rowid, m_linha);
    depoisSalvar();
    return true;
}

void TfrmBaseCadastro::descarta()
{
    m_estado = EstadoCadastro::Navegando;
    m_alteradas.clear();
    // With no row, as when an insert on an empty table is cancelled, the controls get the table's
    // empty record and mostraRegistro disables them.
    m_registro = m_linha >= 0 ? registroDaLinha(m_linha) : Conexao().record(m_tabela);
    mostraRegistro();
    atualizaBotoes();
}

bool TfrmBaseCadastro::Cancela()
{
    if (!emEdicao()) return false;
    // The question comes before antesCancelar, so a derived window is consulted only after the
    // user has agreed.
    if (Mensagem(QStringLiteral("Deseja <b>cancelar</b> as alterações feitas neste registro ?"),
                 QStringLiteral("Atenção !"), mbSimNao | mbPergunta) != mrSim)
        return false;
    if (!antesCancelar()) return false;
    descarta();
    depoisCancelar();
    return true;
}

bool TfrmBaseCadastro::Exclui()
{
    // Checked again here because Exclui can also be called directly, not only through acionaBotao.
    if (!BotaoAge(BotaoCadastro::Exclui, m_estado, totalRegistros()) || m_linha < 0) return false;
    if (Mensagem(QStringLiteral("Deseja realmente <b>apagar</b> este registro ?"),
                 QStringLiteral("Atenção !"), mbSimNao | mbPergunta | mbSegundoBotao) != mrSim)
        return false;
    if (!antesExcluir()) return false;

    const qint64 rowid = m_registro.value(QLatin1String(ColunaRowid)).toLongLong();
    QString erro;
    {
        Transacao t;
        // excluiNaTransacao runs before the row itself is removed, inside the same transaction.
        // The enclosing block ends the Transacao before any message or reload.
        Resultado<> r = t.iniciada() ? excluiNaTransacao(codigoAtual()) : Falha(t.erro());
        if (r) r = ApagaRegistro(m_tabela, rowid);
        if (r) r = t.confirma();
        if (!r) erro = r.erro();
    }
    if (!erro.isEmpty()) {
        mostraErro(erro);
        return false;
    }
    // carrega(-1, m_linha) shows whatever now sits at the deleted row's position: the next record,
    // or the new last one when the last was deleted.
    carrega(-1, m_linha);
    depoisExcluir();
    return true;
}

// ---- Go to code, search, closing -------------------------------------------------------

void TfrmBaseCadastro::BuscaCodigo()
{
    // Going to a code is refused while editing, before the dialog opens.
    if (emEdicao()) {
        Mensagem(kMsgNavegar, QStringLiteral("Erro"), mbErro);
        return;
    }
    TfrmIrPara janela(this);
    if (ExecutaJanela(janela) != QDialog::Accepted) return;
    const int codigo = TextoParaInteiro(janela.codigo());
    // A code of 0 goes to the first record instead of searching.
    if (codigo == 0) {
        Primeiro();
        return;
    }
    if (!VaiParaCodigo(codigo))
        Mensagem(QStringLiteral("<b>Não foi encontrado</b> nenhum registro com esse código!"),
                 QStringLiteral("Atenção"), mbInformacao);
}

void TfrmBaseCadastro::Pesquisa()
{
    TfrmPesquisa janela(m_tabela, this);
    if (ExecutaJanela(janela) != QDialog::Accepted) return;
    // The edit state is checked only after the search dialog closes, so searching is allowed
    // during an edit and only the move is refused.
    if (emEdicao()) {
        Mensagem(kMsgNavegar, QStringLiteral("Erro"), mbErro);
        return;
    }
    VaiParaCodigo(janela.codigoEscolhido());
}

void TfrmBaseCadastro::closeEvent(QCloseEvent* e)
{
    // With a pending edit the user chooses: Salvar closes only if the save succeeds, Não Salvar
    // discards and closes, and Cancelar keeps the window open.
    if (emEdicao()) {
        const int r =
            Mensagem(QStringLiteral("Existem alterações pendentes nesse registro !\r\nDeseja <b>salvar</b> "
                                    "estas alterações  ?"),
                     QStringLiteral("Atenção !"), mbSimNaoCancelar | mbPergunta, true,
                     QStringLiteral("&Salvar"), QStringLiteral("&Não Salvar"));
        if (r == mrSim) {
            if (!Salva()) {
                e->ignore();
                return;
            }
        } else if (r == mrNao) {
            descarta();
        } else {
            e->ignore();
            return;
        }
    }
    TfrmBaseGeral::closeEvent(e);
}

void TfrmBaseCadastro::mostraErro(const QString& erro)
{
    // Every error of the window is shown in one message box titled "Erro".
    Mensagem(erro, QStringLiteral("Erro"), mbErro);
}
