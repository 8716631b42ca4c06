/*
 * Window that lists the report templates of a folder as a tree and generates the chosen one.
 * Choosing a report reads its header, then builds one coloured band of editors per search
 * parameter, kept index-aligned in m_linhas and m_dados->parametros. gera() reloads the template
 * and collects one value per parameter. It applies the values and the layout style through
 * PreparaRelatorio, and for a file destination asks for the file name. The report is then laid out
 * off the window thread; when the task ends, the callback previews or prints it and calls the
 * process-wide after-generation hook. m_arquivo holds the chosen template's path and is empty when
 * nothing generable is chosen, and it gates the Gerar button.
 */
#include "relatorios/ui/frmparametros.h"

#include "base/estado.h"
#include "base/pastas.h"
#include "base/relogio.h"
#include "biblia/destaques.h"
#include "kit/caixadata.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "kit/seletorcor.h"
#include "relatorios/catalogo.h"
#include "relatorios/dispositivos.h"
#include "relatorios/ui/frmpesquisarelatorios.h"
#include "relatorios/ui/frmprogressorelatorio.h"
#include "relatorios/ui/frmvisualizacao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

std::function<void(const QString&, const QString&)>& AoGerar()
{
    // One hook for the whole process, set by DefineAoGerarRelatorio; it stays empty, and is then
    // skipped, until something sets it.
    static std::function<void(const QString&, const QString&)> acao;
    return acao;
}

enum ColunaOculta
{
    // Data kept in column 0 of each tree item: the template path, its description, and whether the
    // item is a folder.
    RoleCaminho = Qt::UserRole,
    RoleDescricao,
    RolePasta
};

// Destinations, in the list's order.
enum Destino
{
    // The values are the indexes of cbbDestino's items, and gera() treats every value from Excel
    // on as a file destination, so file destinations must stay after Impressora.
    Video,
    Impressora,
    Excel,
    Bitmap,
    JPEG,
    HTML,
    RTF,
    PDF
};

struct ArquivoDestino
{
    const char* extensao;
    const char* filtro;
    DispositivoArquivo dispositivo;
};

// The file's default extension, the save dialog's filter, and the device that writes it; every
// value not listed, PDF included, falls to PDF.
ArquivoDestino DadosArquivo(int destino)
{
    switch (destino) {
    case RTF:
        return {"*.rtf", "Arquivos RTF|*.RTF|Todos Arquivos|*.*", DispositivoArquivo::RTF};
    case HTML:
        return {"*.htm", "Arquivos HTML|*.HTM|Todos Arquivos|*.*", DispositivoArquivo::HTML};
    case Excel:
        // The spreadsheet is Office Open XML: its name says so, or Excel refuses to open it.
        return {"*.xlsx", "Arquivos Excel|*.XLSX|Todos Arquivos|*.*", DispositivoArquivo::Excel};
    case Bitmap:
        return {"*.bmp", "Arquivos BMP|*.BMP", DispositivoArquivo::Bitmap};
    case JPEG:
        return {"*.jpg", "Arquivos JPEG|*.JPG", DispositivoArquivo::JPEG};
    default:
        return {"*.pdf", "Arquivos PDF|*.PDF|Arquivos PDF|*.PDF", DispositivoArquivo::PDF};
    }
}

// "Desc|*.X|Desc2|*.*" as a Qt filter.
QString FiltroQt(const QString& filtro)
{
    const QStringList p = filtro.split(QLatin1Char('|'));
    QStringList saida;
    for (int i = 0; i + 1 < p.size(); i += 2)
        saida << p[i] + QStringLiteral(" (") + p[i + 1].toLower() + QLatin1Char(')');
    saida.removeDuplicates();
    return saida.join(QStringLiteral(";;"));
}

// Band backgrounds for the parameter rows; the colour advances at each new group and wraps after
// six groups.
const QColor kCoresGrupos[] = {QColor(0xF4, 0xF4, 0xF4), QColor(0xFF, 0xF4, 0xD6), QColor(0xE2, 0xEF, 0xDA),
                               QColor(0xDD, 0xEB, 0xF7), QColor(0xF8, 0xE0, 0xE0), QColor(0xEA, 0xE0, 0xF4)};

} // namespace

// Parameters of the chosen report; index i matches m_linhas[i] and the value list that gera()
// builds.
struct TfrmParametros::Dados
{
    QList<ParametroRelatorio> parametros;
};

// The tree still signals while Qt frees the children, after the rows are gone.
TfrmParametros::~TfrmParametros()
{
    // Without this, the currentItemChanged lambda could run noMudou on labels and layouts already
    // destroyed.
    disconnect(m_grid, nullptr, this, nullptr);
}

const QList<ParametroRelatorio>& TfrmParametros::parametros() const
{
    return m_dados->parametros;
}

TfrmVisualizacao* TfrmParametros::ultimaVisualizacao() const
{
    return qobject_cast<TfrmVisualizacao*>(m_visualizacao.data());
}

void DefineAoGerarRelatorio(std::function<void(const QString&, const QString&)> acao)
{
    AoGerar() = std::move(acao);
}

TfrmParametros::TfrmParametros(const QString& arquivo, const QString& pasta, QWidget* parent)
    : TfrmBaseGeral(parent), m_dados(std::make_unique<Dados>()),
      m_pasta(pasta.isEmpty() ? PastaPrograma() + QStringLiteral("Relatorios/") : pasta)
{
    // Wait cursor while the catalogue and styles load; the constructor has no early return, so the
    // cursor is always restored at its end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(QStringLiteral("frmParametros"));
    setWindowTitle(QStringLiteral("Relatórios - Bíblia Tessar"));
    DefineAjuda(this, 2800, QStringLiteral("relatorios"));
    // The window deletes itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 520);
    // The folder must end in '/' because "Templates" and "Templates/" are appended to it directly.
    if (!m_pasta.endsWith(QLatin1Char('/'))) m_pasta += QLatin1Char('/');

    QWidget* fundo = pnlBackgroundBaseGeral();
    auto* principal = new QHBoxLayout(fundo);
    principal->setContentsMargins(8, 8, 8, 8);
    auto* divisor = new QSplitter(fundo);
    principal->addWidget(divisor);

    auto* esquerda = new QWidget(divisor);
    auto* le = new QVBoxLayout(esquerda);
    le->setContentsMargins(0, 0, 0, 0);
    auto* linhaBusca = new QHBoxLayout;
    m_edtProcura = new QLineEdit(esquerda);
    m_edtProcura->setObjectName(QStringLiteral("edtProcura"));
    m_edtProcura->setPlaceholderText(QStringLiteral("Pesquisa"));
    auto* btnMax = new QToolButton(esquerda);
    btnMax->setObjectName(QStringLiteral("btnMax"));
    btnMax->setText(QStringLiteral("+"));
    btnMax->setToolTip(QStringLiteral("Expandir todos"));
    auto* btnMin = new QToolButton(esquerda);
    btnMin->setObjectName(QStringLiteral("btnMin"));
    btnMin->setText(QStringLiteral("-"));
    btnMin->setToolTip(QStringLiteral("Recolher todos"));
    linhaBusca->addWidget(m_edtProcura, 1);
    linhaBusca->addWidget(btnMax);
    linhaBusca->addWidget(btnMin);
    le->addLayout(linhaBusca);
    m_grid = new QTreeWidget(esquerda);
    m_grid->setObjectName(QStringLiteral("gridRelatorios"));
    m_grid->setHeaderLabels({QStringLiteral("Relatórios")});
    m_grid->setMinimumWidth(240);
    le->addWidget(m_grid, 1);

    auto* direita = new QWidget(divisor);
    auto* ld = new QVBoxLayout(direita);
    ld->setContentsMargins(6, 0, 0, 0);
    m_lbDescricao = new QLabel(QStringLiteral("Descrição do Relatório"), direita);
    m_lbDescricao->setObjectName(QStringLiteral("lbDescricao"));
    m_lbDescricao->setWordWrap(true);
    ld->addWidget(m_lbDescricao);
    m_pnlTopo = new QWidget(direita);
    m_pnlTopo->setObjectName(QStringLiteral("pnlTopo"));
    auto* lt = new QHBoxLayout(m_pnlTopo);
    lt->setContentsMargins(0, 6, 0, 2);
    auto* lb = new QLabel(QStringLiteral("1) Selecionar todos os registros onde:"), m_pnlTopo);
    lb->setObjectName(QStringLiteral("lb"));
    QFont negrito = lb->font();
    negrito.setBold(true);
    lb->setFont(negrito);
    lt->addWidget(lb);
    ld->addWidget(m_pnlTopo);
    m_pnlParametros = new QWidget(direita);
    m_pnlParametros->setObjectName(QStringLiteral("pnlParametros"));
    m_layParametros = new QVBoxLayout(m_pnlParametros);
    m_layParametros->setContentsMargins(0, 0, 0, 0);
    m_layParametros->setSpacing(0);
    ld->addWidget(m_pnlParametros);

    auto* g = new QGridLayout;
    m_lbDestino = new QLabel(QStringLiteral("2) Destino"), direita);
    m_lbDestino->setObjectName(QStringLiteral("lbDestino"));
    m_lbDestino->setFont(negrito);
    m_cbbDestino = new QComboBox(direita);
    m_cbbDestino->setObjectName(QStringLiteral("cbbDestino"));
    m_cbbDestino->setToolTip(QStringLiteral("Selecione o dispositivo de destino da impressão"));
    m_cbbDestino->addItems({QStringLiteral("Vídeo"), QStringLiteral("Impressora"),
                            QStringLiteral("Arquivo Excel"), QStringLiteral("Arquivo Bitmap"),
                            QStringLiteral("Arquivo JPEG"), QStringLiteral("Arquivo HTML"),
                            QStringLiteral("Arquivo RTF"), QStringLiteral("Arquivo PDF")});
    auto* label1 = new QLabel(QStringLiteral("3) Estilo do Layout"), direita);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(negrito);
    m_cbbEstilo = new QComboBox(direita);
    m_cbbEstilo->setObjectName(QStringLiteral("cbbEstilo"));
    g->addWidget(m_lbDestino, 0, 0);
    g->addWidget(m_cbbDestino, 1, 0);
    g->addWidget(label1, 0, 1);
    g->addWidget(m_cbbEstilo, 1, 1);
    ld->addSpacing(8);
    ld->addLayout(g);
    ld->addStretch(1);
    m_lbAlteradoEm = new QLabel(QStringLiteral("[]"), direita);
    m_lbAlteradoEm->setObjectName(QStringLiteral("lbAlteradoEm"));
    ld->addWidget(m_lbAlteradoEm);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({330, 490}); // the tree shows whole report names

    m_btnOk = new QPushButton(QStringLiteral("&Gerar"), this);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setToolTip(QStringLiteral("Clique para confirmar os valores do Relatório"));
    m_btnOk->setEnabled(false);
    adicionaBotao(m_btnOk);

    const Catalogo catalogo = MontaCatalogo(m_pasta);
    montaArvore(catalogo.raiz, nullptr);
    // Replaces the title set above with the count of reports found.
    setWindowTitle(QStringLiteral("Bíblia Tessar - [Relatórios Disponíveis: %1]").arg(catalogo.total));

    for (const EstiloLayout& e : EstilosLayout(m_pasta + QStringLiteral("Templates")))
        m_cbbEstilo->addItem(e.nome, e.arquivo);
    const int padrao = m_cbbEstilo->findData(LayoutPadrao());
    // Selects the saved default style if it is listed, otherwise the first style, or nothing when
    // no style exists.
    m_cbbEstilo->setCurrentIndex(padrao >= 0 ? padrao : (m_cbbEstilo->count() ? 0 : -1));

    // Until a report with parameters is chosen there is no "1)" above the destination.
    m_pnlTopo->hide();
    m_lbDestino->setText(QStringLiteral("1) Destino"));
    connect(m_grid, &QTreeWidget::currentItemChanged, this, [this] { noMudou(); });
    connect(m_grid, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Double-clicking a folder only expands or collapses it; double-clicking a report
        // generates it.
        if (item && !item->data(0, RolePasta).toBool()) gera();
    });
    connect(m_btnOk, &QPushButton::clicked, this, [this] { gera(); });
    connect(btnMax, &QToolButton::clicked, m_grid, &QTreeWidget::expandAll);
    connect(btnMin, &QToolButton::clicked, m_grid, &QTreeWidget::collapseAll);
    connect(m_edtProcura, &QLineEdit::returnPressed, this, [this] { procura(); });
    connect(m_edtProcura, &QLineEdit::textChanged, this, [this] {
        // A new search text restarts the search from the top of the tree.
        m_ultimoAchado = -1;
        m_achouAntes = false;
    });

    // The requested report is matched by a case-insensitive substring of its file name, and the
    // first match in tree order wins. Selecting it fires noMudou through currentItemChanged.
    if (!arquivo.isEmpty())
        for (QTreeWidgetItem* item : relatoriosEmOrdem())
            if (QFileInfo(item->data(0, RoleCaminho).toString())
                    .fileName()
                    .toUpper()
                    .contains(arquivo.toUpper())) {
                m_grid->setCurrentItem(item);
                break;
            }
    QApplication::restoreOverrideCursor();
}

void TfrmParametros::montaArvore(const NoCatalogo& no, QTreeWidgetItem* pai)
{
    for (const NoCatalogo& f : no.filhos) {
        // Top-level items belong to the tree itself; the others belong to their folder's item.
        auto* item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(m_grid);
        item->setText(0, f.titulo);
        item->setData(0, RoleCaminho, f.caminho);
        item->setData(0, RoleDescricao, f.descricao);
        item->setData(0, RolePasta, f.pasta);
        item->setIcon(0, style()->standardIcon(f.pasta ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
        if (f.pasta) montaArvore(f, item);
    }
    // Only the outermost call, once the whole tree is built, expands it.
    if (!pai) m_grid->expandAll();
}

QList<QTreeWidgetItem*> TfrmParametros::relatoriosEmOrdem() const
{
    QList<QTreeWidgetItem*> lista;
    // The iterator walks every item depth-first in display order, collapsed ones included, so
    // procura and escolhe see a stable sequence of reports without folders.
    for (QTreeWidgetItemIterator it(m_grid); *it; ++it)
        if (!(*it)->data(0, RolePasta).toBool()) lista << *it;
    return lista;
}

bool TfrmParametros::escolhe(const QString& caminho)
{
    for (QTreeWidgetItem* item : relatoriosEmOrdem())
        if (item->data(0, RoleCaminho).toString() == caminho) {
            m_grid->setCurrentItem(item);
            return true;
        }
    return false;
}

void TfrmParametros::limpaParametros()
{
    // The row pointers are dropped before their widgets are deleted, so none are left dangling.
    m_linhas.clear();
    m_dados->parametros.clear();
    while (QLayoutItem* item = m_layParametros->takeAt(0)) {
        // Deleting a band also deletes its label, editors and search button.
        if (item->widget()) delete item->widget();
        delete item;
    }
}

void TfrmParametros::noMudou()
{
    // Everything is reset first, so a folder, or a template that fails to load, leaves no
    // parameters and a disabled Gerar.
    lbBaseTitulo()->clear();
    m_lbDescricao->clear();
    m_lbAlteradoEm->setText(QStringLiteral("[]"));
    limpaParametros();
    m_btnOk->setEnabled(false);
    m_arquivo.clear();
    m_pnlTopo->hide();
    m_lbDestino->setText(QStringLiteral("1) Destino"));
    QTreeWidgetItem* item = m_grid->currentItem();
    if (!item || item->data(0, RolePasta).toBool()) return;

    m_arquivo = item->data(0, RoleCaminho).toString();
    QFile f(m_arquivo);
    // An unreadable file gives empty text, so the header labels come out empty and carrega below
    // reports the error.
    const QString texto = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    lbBaseTitulo()->setText(ValorCabecalhoTexto(linhas, QStringLiteral("NOME")));
    m_lbDescricao->setText(ValorCabecalhoTexto(linhas, QStringLiteral("DESCRICAO")));
    m_lbAlteradoEm->setText(ValorCabecalhoTexto(linhas, QStringLiteral("ALTERADO_EM")));
    const Resultado<Relatorio> r = Relatorio::carrega(m_arquivo);
    if (!r) {
        // Nothing to generate from it; the rest of the catalogue stays usable.
        Mensagem(QStringLiteral("Não foi possível abrir o modelo do relatório \"%1\".\n%2")
                     .arg(QFileInfo(m_arquivo).fileName(), r.erro()),
                 QStringLiteral("Erro"), mbErro);
        m_arquivo.clear();
        return;
    }
    m_btnOk->setEnabled(true);
    // Parameters are built from the template's raw text together with the criteria of its main
    // data view.
    m_dados->parametros = ParametrosRelatorio(texto, r->criterios());
    montaParametros();
    m_pnlTopo->setVisible(!m_linhas.isEmpty());
    // The destination is numbered 1) when the report has no parameters, and 2) when the "1)
    // Selecionar" panel is shown above it.
    m_lbDestino->setText(m_linhas.isEmpty() ? QStringLiteral("1) Destino") : QStringLiteral("2) Destino"));
}

QWidget* TfrmParametros::criaEditor(const ParametroRelatorio& p, const QString& valor, const QDate& data,
                                    const char* nome)
{
    QWidget* editor = nullptr;
    // A parameter with a lookup table takes a line edit even when it is numeric, because the
    // search button is added only beside a QLineEdit.
    const bool busca = !p.descritor.tabela.isEmpty();
    if (p.tipo == QLatin1String("COR")) {
        // Colours by name and swatch, with the ones this user highlights with.
        auto* c = new TSeletorCor;
        c->defineCoresPersonalizadas(CoresDestaqueUsadas(Estado().UsuarioAtual));
        c->defineCor(valor.trimmed().toInt());
        editor = c;
    } else if (p.tipo == QLatin1String("LISTA")) {
        // The names the user knows; the stored value goes to the query.
        auto* c = new QComboBox;
        for (const auto& [guardado, nome] : p.opcoes) {
            c->addItem(nome, guardado);
            // The item whose stored value matches the template value becomes current; with no
            // match, the first item stays.
            if (guardado == valor.trimmed()) c->setCurrentIndex(c->count() - 1);
        }
        editor = c;
    } else if (p.tipo == QLatin1String("BOOLEAN")) {
        auto* c = new QComboBox;
        c->addItems({QStringLiteral("Verdadeiro"), QStringLiteral("Falso")});
        // Only "FALSE", in any case, selects Falso; any other value, empty included, selects
        // Verdadeiro.
        c->setCurrentIndex(valor.trimmed().toUpper() == QLatin1String("FALSE") ? 1 : 0);
        editor = c;
    } else if (p.tipo == QLatin1String("DATA") || p.tipo == QLatin1String("DATAHORA")) {
        auto* d = new CaixaData(data);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        editor = d;
    } else if ((p.tipo == QLatin1String("INTEIRO") || p.tipo == QLatin1String("FLOAT")) && !busca) {
        auto* n = new QDoubleSpinBox;
        n->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        n->setGroupSeparatorShown(true);
        n->setButtonSymbols(QAbstractSpinBox::NoButtons);
        n->setDecimals(
            p.tipo == QLatin1String("FLOAT") || p.criterio.tipo == QLatin1String("dtExtended") ? 2 : 0);
        n->setRange(-1e12, 1e12);
        n->setValue(valor.trimmed().toDouble());
        editor = n;
    } else if (!p.tipo.isEmpty()) {
        auto* e = new QLineEdit(valor);
        editor = e;
    }
    if (editor) {
        editor->setObjectName(QString::fromLatin1(nome));
        editor->setMinimumWidth(120);
    }
    return editor;
}

void TfrmParametros::montaParametros()
{
    int cor = 0;
    for (const ParametroRelatorio& p : m_dados->parametros) {
        auto* faixa = new QWidget(m_pnlParametros);
        faixa->setFixedHeight(23 + 4);
        faixa->setAutoFillBackground(true);
        QPalette pal = faixa->palette();
        pal.setColor(QPalette::Window, kCoresGrupos[cor % std::size(kCoresGrupos)]);
        faixa->setPalette(pal);
        auto* l = new QHBoxLayout(faixa);
        l->setContentsMargins(4, 1, 4, 1);
        Linha linha;
        // Only the part after the last '.' names the label, so "t.nome" becomes lbCond_nome.
        QString campo = p.criterio.campo.section(QLatin1Char('.'), -1);
        linha.rotulo = new QLabel(p.rotulo, faixa);
        linha.rotulo->setObjectName(QStringLiteral("lbCond_") + campo);
        linha.rotulo->setProperty("tipoOperador", p.tipo + QLatin1Char(':') + p.criterio.operador);
        l->addWidget(linha.rotulo);
        // A range value "10,20" gives 10 to the first editor and 20 to the second; without a
        // comma, v2 is empty.
        const QString v1 =
            p.intervalo() ? p.criterio.valor.section(QLatin1Char(','), 0, 0) : p.criterio.valor;
        const QString v2 = p.criterio.valor.section(QLatin1Char(','), 1, 1);
        const QPair<QDate, QDate> datas = DatasIniciais(p.criterio.valor, p.intervalo(), Relogio::Hoje());
        // A box with a lookup table gets its search button.
        auto adiciona = [&](QWidget* editor) {
            l->addWidget(editor);
            auto* caixa = qobject_cast<QLineEdit*>(editor);
            if (!caixa || p.descritor.tabela.isEmpty()) return;
            auto* botao = new QToolButton(faixa);
            botao->setObjectName(QStringLiteral("btnPesquisa"));
            botao->setText(QStringLiteral("..."));
            botao->setToolTip(QStringLiteral("Pesquisa"));
            const DescritorParametro d = p.descritor;
            // The button keeps its own copy of the descriptor and the box it fills; a search that
            // returns no value leaves the text as it was.
            connect(botao, &QToolButton::clicked, this, [this, caixa, d] {
                if (const std::optional<QString> v = PesquisaValorParametro(d, caixa->text(), this))
                    caixa->setText(*v);
            });
            l->addWidget(botao);
        };
        linha.primeiro = criaEditor(p, v1, datas.first, "CON01");
        if (linha.primeiro) adiciona(linha.primeiro);
        // The second editor exists only for a range, and only when the first one was created.
        if (linha.primeiro && p.intervalo()) {
            l->addWidget(new QLabel(QStringLiteral("/"), faixa));
            linha.segundo = criaEditor(p, v2, datas.second, "CON02");
            adiciona(linha.segundo);
        }
        if (p.ou) {
            auto* ou = new QLabel(QStringLiteral("OU"), faixa);
            QFont f = ou->font();
            f.setBold(true);
            ou->setFont(f);
            l->addWidget(ou);
        }
        l->addStretch(1);
        m_layParametros->addWidget(faixa);
        m_linhas.append(linha);
        // Parameters keep the same band colour until one marks the start of a new group.
        if (p.novoGrupo) ++cor;
    }
    // The window only grows to fit the bands, never shrinks: its width becomes the bands' width
    // plus the tree's plus 60, and its height the bands' height plus 380.
    const int largura = m_pnlParametros->sizeHint().width() + m_grid->width() + 60;
    if (width() < largura) resize(largura, height());
    const int altura = m_pnlParametros->sizeHint().height() + 380;
    if (height() < altura) resize(width(), altura);
}

QString TfrmParametros::textoEditor(const ParametroRelatorio& p, QWidget* editor) const
{
    // The order of the checks decides which reading an editor gets; the colour is sent as its
    // number.
    if (auto* c = qobject_cast<TSeletorCor*>(editor)) return QString::number(c->cor());
    if (auto* c = qobject_cast<QComboBox*>(editor))
        return p.tipo == QLatin1String("LISTA") ? c->currentData().toString() : c->currentText();
    if (auto* d = qobject_cast<QDateEdit*>(editor)) return d->date().toString(QStringLiteral("dd/MM/yyyy"));
    // An INTEIRO with no decimals is rounded, so 12.0 gives "12"; otherwise the fixed decimals are
    // kept, so a FLOAT 3.5 gives "3.50". QString::number always writes '.' as the decimal point.
    if (auto* n = qobject_cast<QDoubleSpinBox*>(editor))
        return p.tipo == QLatin1String("INTEIRO") && n->decimals() == 0
                   ? QString::number(qRound64(n->value()))
                   : QString::number(n->value(), 'f', n->decimals());
    if (auto* e = qobject_cast<QLineEdit*>(editor)) return e->text().trimmed();
    return {};
}

bool TfrmParametros::gera()
{
    if (m_arquivo.isEmpty() || gerando()) return false;
    if (!ConfereDatasDigitadas(this)) return false;
    // The template is loaded fresh for every generation, so values that PreparaRelatorio set on an
    // earlier run never carry over.
    Resultado<Relatorio> r = Relatorio::carrega(m_arquivo);
    if (!r) {
        Mensagem(r.erro(), QStringLiteral("Erro"), mbErro);
        return false;
    }
    QStringList valores;
    // Exactly one value is added per parameter, keeping the list aligned with m_dados->parametros.
    for (qsizetype i = 0; i < m_dados->parametros.size(); ++i) {
        const ParametroRelatorio& p = m_dados->parametros[i];
        if (!m_linhas[i].primeiro) {
            valores << p.criterio.valor; // no editor: the template's own value
            continue;
        }
        // A reversed date range is read in the right order.
        if (auto* d1 = qobject_cast<QDateEdit*>(m_linhas[i].primeiro))
            if (auto* d2 = qobject_cast<QDateEdit*>(m_linhas[i].segundo); d2 && d1->date() > d2->date()) {
                // The editors on screen are swapped too, so a range of 31/12/2024 to 01/01/2024 is
                // shown and sent as 01/01/2024 to 31/12/2024.
                const QDate t = d1->date();
                d1->setDate(d2->date());
                d2->setDate(t);
            }
        valores << ValorPesquisa(p.tipo, p.intervalo(), textoEditor(p, m_linhas[i].primeiro),
                                 m_linhas[i].segundo ? textoEditor(p, m_linhas[i].segundo) : QString());
    }
    const QString estilo = m_cbbEstilo->currentData().toString();
    const Resultado<QString> resumo =
        PreparaRelatorio(*r, m_dados->parametros, valores,
                         estilo.isEmpty() ? QString() : m_pasta + QStringLiteral("Templates/") + estilo,
                         Estado().UsuarioAtual);
    if (!resumo) {
        Mensagem(resumo.erro(), QStringLiteral("Erro"), mbErro);
        return false;
    }
    // PreparaRelatorio succeeded, so its summary text is kept in m_resumo.
    m_resumo = *resumo;

    // The device: a file destination asks for the name; cancelled, the previous device stays.
    int destino = m_cbbDestino->currentIndex();
    QString saida = m_arquivoSaida;
    if (destino >= Excel) {
        const ArquivoDestino a = DadosArquivo(destino);
        const QString nome = EscolheArquivoSalvar(this, QStringLiteral("Salvar Relatório"), QString(),
                                                  FiltroQt(QString::fromLatin1(a.filtro)));
        if (nome.isEmpty()) {
            destino = m_dispositivo;
        } else {
            saida = nome;
            // A name typed without an extension gets the destination's extension, so "vendas"
            // becomes "vendas.xlsx"; a name that already has one is kept as given.
            if (QFileInfo(saida).suffix().isEmpty()) saida += QString::fromLatin1(a.extensao).mid(1);
        }
    }

    // Laid out (and a file written) off the window thread; the rest when it ends.
    std::optional<std::pair<DispositivoArquivo, QString>> arquivo;
    // File destinations are written by the task itself, while preview and printing happen in the
    // callback below.
    if (destino != Video && destino != Impressora)
        arquivo = std::make_pair(DadosArquivo(destino).dispositivo, saida);
    // Read before the report is moved into the task.
    const QString nome = r->cabecalho(QStringLiteral("NOME"));
    m_btnOk->setEnabled(false);
    m_tarefa = GeraRelatorio(
        std::move(*r), this,
        [this, destino, saida, nome](Resultado<DocumentoRelatorio> doc) {
            // The selection may have changed while generating, so Gerar is re-enabled only if a
            // report is still chosen.
            m_btnOk->setEnabled(!m_arquivo.isEmpty());
            if (!doc) {
                Mensagem(doc.erro(), QStringLiteral("Erro"), mbErro);
                emit geracaoTerminada(false);
                return;
            }
            // Remembered only on success, so a later cancelled save dialog falls back to this
            // device and file.
            m_dispositivo = destino;
            m_arquivoSaida = saida;
            if (destino == Video)
                m_visualizacao = VisualizaDocumento(std::move(*doc), nullptr);
            else if (destino == Impressora)
                ImprimeDocumento(*doc, this);
            if (AoGerar()) AoGerar()(nome, QFileInfo(m_arquivo).fileName());
            emit geracaoTerminada(true);
        },
        arquivo);
    connect(tarefa(), &TarefaRelatorio::terminou, this, [this] {
        // When the task was cancelled, this connection re-enables Gerar and reports that the
        // generation did not finish.
        if (tarefa() && tarefa()->cancelada()) {
            m_btnOk->setEnabled(!m_arquivo.isEmpty());
            emit geracaoTerminada(false);
        }
    });
    return true;
}

TarefaRelatorio* TfrmParametros::tarefa() const
{
    // Null once the task object has been deleted, because m_tarefa is a QPointer.
    return qobject_cast<TarefaRelatorio*>(m_tarefa.data());
}

bool TfrmParametros::gerando() const
{
    return tarefa() && tarefa()->emAndamento();
}

bool TfrmParametros::procura()
{
    const QString texto = m_edtProcura->text();
    if (texto.isEmpty()) return false;
    const QList<QTreeWidgetItem*> lista = relatoriosEmOrdem();
    // Each Return continues after the last report found. With matches at positions 2 and 5, the
    // first Return selects 2 and the second selects 5. The third shows the "mais nenhuma" message
    // and restarts from the top.
    for (int i = m_ultimoAchado + 1; i < lista.size(); ++i)
        if (lista[i]->text(0).contains(texto, Qt::CaseInsensitive)) {
            m_ultimoAchado = i;
            m_achouAntes = true;
            m_grid->setCurrentItem(lista[i]);
            return true;
        }
    Mensagem((m_achouAntes ? QStringLiteral("Não foi encontrada mais nenhuma ocorrência do texto: ")
                           : QStringLiteral("Não foi encontrada nenhuma ocorrência do texto: ")) +
                 QStringLiteral("<b>\"") + texto.toHtmlEscaped() + QStringLiteral("\"</b>"),
             QStringLiteral("Informação"), mbInformacao);
    m_ultimoAchado = -1;
    m_achouAntes = false;
    return false;
}

void TfrmParametros::closeEvent(QCloseEvent* e)
{
    const QString estilo = m_cbbEstilo->currentData().toString();
    // The chosen style becomes the saved default when it differs from it; a save failure is shown,
    // but the window still closes.
    if (!estilo.isEmpty() && estilo != LayoutPadrao()) {
        const Resultado<> r = GravaLayoutPadrao(estilo);
        if (!r) Mensagem(r.erro(), QStringLiteral("Erro"), mbErro);
    }
    TfrmBaseGeral::closeEvent(e);
}
