/*
 * Loads report templates and lays them out as pages. Relatorio checks a template's object types
 * and edits it (the main view's criteria, texts, sub-report contents). In gera it opens a
 * restricted connection and a script engine only when needed, then runs Montador. Montador streams
 * the rows and breaks groups whenever a group field changes. For each band, prepara builds fixed
 * items and line-broken memos, and coloca places them, carrying memo lines onto new pages.
 * novaPagina and fechaPagina add the page header, column headings, repeated group headers and
 * footer, and detail values and column names are kept for spreadsheet export.
 */
#include "relatorios/relatorio.h"

#include "base/estado.h"
#include "base/imagens.h"
#include "base/relogio.h"
#include "banco/leiturarestrita.h"
#include "banco/sql.h"
#include "relatorios/geracao.h"
#include "relatorios/pintura.h"
#include "relatorios/script.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <memory>

// Page variables are stored unresolved and filled in at painting time, since the page count is
// known only after layout; all other items keep their own text.
QString TextoItem(const ItemImpresso& item, int pagina, int total)
{
    switch (item.variavel) {
    case ItemImpresso::Variavel::PaginaDeTotal:
        return QStringLiteral("Página %1 de %2").arg(pagina).arg(total);
    case ItemImpresso::Variavel::Pagina:
        return QString::number(pagina);
    case ItemImpresso::Variavel::TotalPaginas:
        return QString::number(total);
    case ItemImpresso::Variavel::Nenhuma:
        break;
    }
    return item.texto;
}

// The template's folder is kept for relative image paths, and the file path is stored only when
// the template is accepted.
Resultado<Relatorio> Relatorio::carrega(const QString& caminho)
{
    Resultado<ModeloRelatorio> m = LeModeloArquivo(caminho);
    if (!m) return m.falha();
    Resultado<Relatorio> r = deModelo(std::move(*m), QFileInfo(caminho).absolutePath());
    if (r) r->m_arquivo = caminho;
    return r;
}

namespace {

// The object types allowed directly under the root; TdaDataView is among them, though its contents
// are not checked as elements.
const QStringList& TiposBanda()
{
    static const QStringList t = {QStringLiteral("TppHeaderBand"),
                                  QStringLiteral("TppTitleBand"),
                                  QStringLiteral("TppColumnHeaderBand"),
                                  QStringLiteral("TppDetailBand"),
                                  QStringLiteral("TppFooterBand"),
                                  QStringLiteral("TppSummaryBand"),
                                  QStringLiteral("TppGroup"),
                                  QStringLiteral("TdaDataView")};
    return t;
}

// The element types allowed inside bands and sub-reports.
const QStringList& TiposElemento()
{
    static const QStringList t = {QStringLiteral("TppLabel"),    QStringLiteral("TppDBText"),
                                  QStringLiteral("TppMemo"),     QStringLiteral("TppDBMemo"),
                                  QStringLiteral("TppVariable"), QStringLiteral("TppSystemVariable"),
                                  QStringLiteral("TppShape"),    QStringLiteral("TppLine"),
                                  QStringLiteral("TppImage"),    QStringLiteral("TppSubReport")};
    return t;
}

// Rejects the first unknown type, giving the line it was read from. A group may hold only its
// header and footer bands, whose elements are then checked; a sub-report's elements are checked
// like a band's.
Resultado<> ConfereElementos(const ObjetoModelo& banda)
{
    for (const ObjetoModelo& e : banda.filhos) {
        if (banda.tipo == QLatin1String("TppGroup")) {
            if (e.tipo != QLatin1String("TppGroupHeaderBand") &&
                e.tipo != QLatin1String("TppGroupFooterBand"))
                return Falha(QStringLiteral("Linha %1: tipo de objeto desconhecido num grupo: %2")
                                 .arg(e.linha)
                                 .arg(e.tipo));
            if (auto r = ConfereElementos(e); !r) return r;
            continue;
        }
        if (!TiposElemento().contains(e.tipo))
            return Falha(
                QStringLiteral("Linha %1: tipo de elemento desconhecido: %2").arg(e.linha).arg(e.tipo));
        if (e.tipo == QLatin1String("TppSubReport"))
            if (auto r = ConfereElementos(e); !r) return r;
    }
    return {};
}

} // namespace

// Only object types are checked here; property values are read, with defaults, during generation.
Resultado<Relatorio> Relatorio::deModelo(ModeloRelatorio modelo, const QString& pasta)
{
    if (modelo.raiz.tipo != QLatin1String("TppReport"))
        return Falha(QStringLiteral("Linha %1: o modelo não começa pelo relatório (TppReport).")
                         .arg(modelo.raiz.linha));
    for (const ObjetoModelo& b : modelo.raiz.filhos) {
        if (!TiposBanda().contains(b.tipo))
            return Falha(
                QStringLiteral("Linha %1: tipo de objeto desconhecido: %2").arg(b.linha).arg(b.tipo));
        if (b.tipo != QLatin1String("TdaDataView"))
            if (auto r = ConfereElementos(b); !r) return r.falha();
    }
    Relatorio r;
    r.m_modelo = std::move(modelo);
    r.m_pasta = pasta;
    return r;
}

// Returns the first data view marked Principal = True among the root's children, else the first
// view, else null.
ObjetoModelo* Relatorio::visaoPrincipal()
{
    ObjetoModelo* primeira = nullptr;
    for (ObjetoModelo& o : m_modelo.raiz.filhos)
        if (o.tipo == QLatin1String("TdaDataView")) {
            if (o.logico(QStringLiteral("Principal"))) return &o;
            if (!primeira) primeira = &o;
        }
    return primeira;
}

const ObjetoModelo* Relatorio::visaoPrincipal() const
{
    return const_cast<Relatorio*>(this)->visaoPrincipal();
}

QList<CriterioRelatorio> Relatorio::criterios() const
{
    const ObjetoModelo* v = visaoPrincipal();
    return v ? CriteriosVisao(*v) : QList<CriterioRelatorio>{};
}

// The whole list is read from the view, one entry is changed, and the list is written back with
// AplicaCriterios. An index outside the list fails without touching the view.
Resultado<> Relatorio::defineCriterio(int indice, const QString& valor, bool todosValores)
{
    ObjetoModelo* v = visaoPrincipal();
    if (!v) return Falha(QStringLiteral("O relatório não tem visão de dados."));
    QList<CriterioRelatorio> lista = CriteriosVisao(*v);
    if (indice < 0 || indice >= lista.size())
        return Falha(QStringLiteral("Critério inexistente: %1").arg(indice));
    lista[indice].valor = valor;
    lista[indice].todosValores = todosValores;
    AplicaCriterios(*v, lista);
    return {};
}

namespace {

// Walks the whole tree below o, o itself excluded. Every object whose name matches in any case
// gets its Texto set, data views excepted. The search also goes on inside matching objects, so
// several elements with the same name all change.
bool DefineTextoEm(ObjetoModelo& o, const QString& nome, const QString& texto)
{
    bool achou = false;
    for (ObjetoModelo& f : o.filhos) {
        if (f.nome.compare(nome, Qt::CaseInsensitive) == 0 && f.tipo != QLatin1String("TdaDataView")) {
            f.define(QStringLiteral("Texto"), texto);
            achou = true;
        }
        if (DefineTextoEm(f, nome, texto)) achou = true;
    }
    return achou;
}

} // namespace

// Returns whether any element took the text. Only labels, memos and variables print Texto, and an
// element's Expressao, when present, still replaces it during generation.
bool Relatorio::defineTexto(const QString& elemento, const QString& texto)
{
    return DefineTextoEm(m_modelo.raiz, elemento, texto);
}

// Replaces the named sub-report's contents with the elements of every band of the other template's
// root, flattened into one list; nested sub-reports and the contents of group bands are left out.
// Elements keep their coordinates, which become relative to the sub-report's top left. Returns
// false, changing nothing, when the first object with that name is not a TppSubReport or none
// exists.
bool Relatorio::defineSubRelatorio(const QString& nome, const ModeloRelatorio& modelo)
{
    ObjetoModelo* sub = m_modelo.raiz.procura(nome);
    if (!sub || sub->tipo != QLatin1String("TppSubReport")) return false;
    sub->filhos.clear();
    for (const ObjetoModelo& b : modelo.raiz.filhos)
        for (const ObjetoModelo& e : b.filhos)
            if (TiposElemento().contains(e.tipo) && e.tipo != QLatin1String("TppSubReport"))
                sub->filhos.append(e);
    return true;
}

namespace {

// Text is measured at 1200 dpi, so line breaks do not depend on the screen's resolution.
constexpr double kDpiMedida = 1200;

// Tried in order: an empty text (gives the default), a colour name in any case, $ followed by hex
// in blue-green-red order ("$000000FF" is pure red), or anything QColor::fromString reads, such as
// "#336699". Anything else gives the default.
QColor CorDeTexto(const QString& texto, const QColor& padrao)
{
    if (texto.isEmpty()) return padrao;
    static const QHash<QString, QColor> nomes = {{QStringLiteral("clblack"), QColor(0, 0, 0)},
                                                 {QStringLiteral("clmaroon"), QColor(128, 0, 0)},
                                                 {QStringLiteral("clgreen"), QColor(0, 128, 0)},
                                                 {QStringLiteral("clolive"), QColor(128, 128, 0)},
                                                 {QStringLiteral("clnavy"), QColor(0, 0, 128)},
                                                 {QStringLiteral("clpurple"), QColor(128, 0, 128)},
                                                 {QStringLiteral("clteal"), QColor(0, 128, 128)},
                                                 {QStringLiteral("clgray"), QColor(128, 128, 128)},
                                                 {QStringLiteral("clsilver"), QColor(192, 192, 192)},
                                                 {QStringLiteral("clred"), QColor(255, 0, 0)},
                                                 {QStringLiteral("cllime"), QColor(0, 255, 0)},
                                                 {QStringLiteral("clyellow"), QColor(255, 255, 0)},
                                                 {QStringLiteral("clblue"), QColor(0, 0, 255)},
                                                 {QStringLiteral("clfuchsia"), QColor(255, 0, 255)},
                                                 {QStringLiteral("claqua"), QColor(0, 255, 255)},
                                                 {QStringLiteral("clwhite"), QColor(255, 255, 255)},
                                                 {QStringLiteral("clcream"), QColor(255, 251, 240)},
                                                 {QStringLiteral("clmoneygreen"), QColor(192, 220, 192)},
                                                 {QStringLiteral("clskyblue"), QColor(166, 202, 240)}};
    const QString t = texto.trimmed();
    if (const auto it = nomes.constFind(t.toLower()); it != nomes.constEnd()) return *it;
    if (t.startsWith(QLatin1Char('$'))) {
        // Delphi's $00BBGGRR.
        bool ok = false;
        const uint v = t.mid(1).toUInt(&ok, 16);
        if (ok) return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
        return padrao;
    }
    const QColor c = QColor::fromString(t);
    return c.isValid() ? c : padrao;
}

// Only the horizontal placement comes from the template: text is always top-aligned, and an
// unknown value is left-aligned.
Qt::Alignment Alinhamento(const QString& s)
{
    if (s == QLatin1String("taCenter")) return Qt::AlignHCenter | Qt::AlignTop;
    if (s == QLatin1String("taRightJustify")) return Qt::AlignRight | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

// Fonts and metrics built on this 1×1 image measure in its 1200-dpi pixels. The image is created
// once and shared by all generations in the process.
const QImage& Medida()
{
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(kDpiMedida / 0.0254));
        i.setDotsPerMeterY(qRound(kDpiMedida / 0.0254));
        return i;
    }();
    return img;
}

// A memo's text already broken into lines; coloca places the lines one by one, so they can run
// onto further pages.
struct Memo
{
    ItemImpresso modelo; // font, colour, x and width
    double topo = 0;     // within the band
    QStringList linhas;
    // In mm; quebra replaces it with the font's line spacing.
    double alturaLinha = 4;
};

// A band prepared for one row, before placement; heights and tops are in mm.
struct BandaPronta
{
    double altura = 0;         // the band's own height
    double alturaFixos = 0;    // bottom of its fixed elements
    QList<ItemImpresso> fixos; // y relative to the band
    QList<Memo> memos;
};

// One group level. atual holds the field value of the rows currently in the group, and a different
// value breaks the group.
struct Grupo
{
    QString campo;
    const ObjetoModelo* cabecalho = nullptr;
    const ObjetoModelo* rodape = nullptr;
    QVariant atual;
    bool repete = false; // RepeteCabecalho: the header again at the top of each page the group goes on
};

// Lays out one document. It holds a reference to the template and pointers into it, so the
// template must outlive it, and monta hands its document out by moving it.
class Montador
{
public:
    Montador(const ObjetoModelo& raiz, const QString& pasta, ScriptRelatorio* script)
        : m_raiz(raiz), m_pasta(pasta), m_script(script)
    {
    }

    // fonte: the main view's rows (none without a view).
    Resultado<DocumentoRelatorio> monta(LeitorVisao* fonte);

private:
    Resultado<BandaPronta> prepara(const ObjetoModelo* banda, const QVariantList* linha, bool detalhe);
    Resultado<> adicionaElementos(const ObjetoModelo& pai, QPointF origem, const QVariantList* linha,
                                  BandaPronta& b, QVariantList* valoresLinha);
    Resultado<> novaPagina();
    Resultado<> fechaPagina();
    void coloca(const BandaPronta& b);
    Resultado<> imprime(const ObjetoModelo* banda, const QVariantList* linha, bool detalhe = false);
    QStringList quebra(const QString& texto, const FonteItem& fonte, double largura,
                       double& alturaLinha) const;
    QImage imagem(const QString& arquivo);
    void defineCampos(const QVariantList* linha);
    Resultado<> colocaFixa(const ObjetoModelo* banda);
    QString tituloColuna(const ObjetoModelo& e) const;
    Resultado<QVariant> avalia(const QString& codigo, const QString& onde, bool expressao = false);

    const ObjetoModelo& m_raiz;
    QString m_pasta;
    ScriptRelatorio* m_script;
    const DadosRelatorio* m_dados = nullptr;
    DocumentoRelatorio m_doc;
    // m_y is where the next band goes, in mm from the page top. m_limite is the lowest point rows
    // may reach, just above the footer. m_topoConteudo is where rows start on this page and is
    // used to tell whether the page is still empty.
    double m_y = 0, m_limite = 0, m_topoConteudo = 0;
    // Left, right, top and bottom margins in mm, read from the root in monta.
    double m_me = 5, m_md = 5, m_ms = 5, m_mi = 5;
    const ObjetoModelo* m_cabecalho = nullptr;
    bool m_tituloNaFrente = false;           // the first page opens with the title band
    const ObjetoModelo* m_colunas = nullptr; // column headings, under the page header
    const ObjetoModelo* m_rodape = nullptr;
    // The column headings' texts and spans (mm), for the spreadsheet's column names.
    QList<std::pair<std::pair<double, double>, QString>> m_titulosColunas;
    // Makes fechaPagina act once per page, so each page gets its footer once.
    bool m_paginaAberta = false;
    // While set, coloca neither splits a band nor opens a page, and it treats the page as empty.
    bool m_colocandoCabecalho = false;
    // Set after the first detail row, so column names come from that row's elements only.
    bool m_colunasDefinidas = false;
    QHash<QString, QImage> m_imagens;
    struct FonteMedida
    {
        QFont fonte;
        std::shared_ptr<QFontMetricsF> medidas;
    };
    // Mutable so that the const quebra can fill the cache.
    mutable QHash<QString, FonteMedida> m_fontes;
    // Taken once at the start, so every page shows the same date and time.
    QString m_dataHora;
    // m_linhaScript is the row the script should see; m_linhaDefinida is the row whose values were
    // last pushed as script globals. Both are addresses, so before a buffer is overwritten
    // m_linhaDefinida must be cleared, or the new values would not be pushed.
    const QVariantList* m_linhaScript = nullptr;
    const QVariantList* m_linhaDefinida = nullptr;
    // Per group, the header to print again on a new page and the row it was printed for
    // (none when the group does not repeat it or is not open).
    QList<std::pair<const ObjetoModelo*, QVariantList>> m_repetir;
    // Only the column names are kept here: rows are read one at a time and never stored.
    DadosRelatorio m_colunasVisao; // the view's column names (the rows stream past)
};

// Invalid and null values print as empty text.
QString TextoValor(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    return v.toString();
}

// A date the database keeps as yyyy-mm-dd[ hh:mm[:ss]] shown in a Delphi-style format
// ("dd/mm/yyyy", "dd/mm/yyyy hh:nn"); any other text is left as it is.
QString FormataData(const QString& texto, const QString& formato)
{
    // Tries a full date and time, then one without seconds, then a date alone of exactly 10
    // characters. Text of any other shape is returned untouched, untrimmed.
    const QString t = texto.trimmed();
    QDateTime d = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid()) d = QDateTime::fromString(t.left(16), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!d.isValid() && t.size() == 10)
        d = QDateTime(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!d.isValid()) return texto;
    // The token replacements must run in this order: mm becomes MM (month) before nn becomes mm
    // (minutes), or minutes would turn into months. So "dd/mm/yyyy hh:nn" becomes "dd/MM/yyyy
    // HH:mm".
    QString qt = formato;
    qt.replace(QLatin1String("mm"), QLatin1String("MM"))
        .replace(QLatin1String("nn"), QLatin1String("mm"))
        .replace(QLatin1String("hh"), QLatin1String("HH"));
    return d.toString(qt);
}

void Montador::defineCampos(const QVariantList* linha)
{
    // Handed to the script only when an expression runs: most rows run none.
    m_linhaScript = linha;
}

Resultado<QVariant> Montador::avalia(const QString& codigo, const QString& onde, bool expressao)
{
    // Without an engine every script fails; gera creates one only when UsaScript finds a script
    // property.
    if (!m_script) return Falha(QStringLiteral("Sem o motor de scripts."));
    // Pushes the row's values as globals named after the view's columns, but only when the row
    // differs from the last one pushed. Values beyond the column count, and columns beyond the
    // row's length, are skipped.
    if (m_linhaScript && m_dados && m_linhaScript != m_linhaDefinida) {
        for (int i = 0; i < m_dados->colunas.size() && i < m_linhaScript->size(); ++i)
            m_script->defineGlobal(m_dados->colunas.at(i), m_linhaScript->at(i));
        m_linhaDefinida = m_linhaScript;
    }
    // expressao chooses between evaluating an expression for its value and running statements.
    Resultado<QVariant> r =
        expressao ? m_script->avaliaExpressao(codigo, onde) : m_script->avalia(codigo, onde);
    // A statement of the script stopped (time limit, cancel): the generation stops with it.
    if (const ContextoGeracao* g = GeracaoAtual(); g && !g->erroFatal.isEmpty())
        return Falha(QStringLiteral("ExecSQL no script de %1: %2").arg(onde, g->erroFatal));
    return r;
}

// Splits a text into lines that fit largura mm in the item's font, and sets alturaLinha to the
// line spacing in mm. Example: a spacing of 56 pixels at 1200 dpi is 56 × 25.4 / 1200 ≈ 1.19 mm,
// and a width of 50 mm is about 2362 pixels. An empty text gives one empty line.
QStringList Montador::quebra(const QString& texto, const FonteItem& fonte, double largura,
                             double& alturaLinha) const
{
    // One font and its measures per distinct font of the template, not per row.
    const QString chave = QStringLiteral("%1|%2|%3|%4")
                              .arg(fonte.familia)
                              .arg(fonte.pontos)
                              .arg(fonte.negrito)
                              .arg(fonte.italico);
    auto it = m_fontes.find(chave);
    if (it == m_fontes.end()) {
        QFont f(fonte.familia);
        f.setPointSizeF(fonte.pontos);
        f.setBold(fonte.negrito);
        f.setItalic(fonte.italico);
        // The font is bound to the 1200-dpi image, so its metrics are in that image's pixels.
        const QFont fd(f, &Medida());
        it = m_fontes.insert(chave, {fd, std::make_shared<QFontMetricsF>(fd, &Medida())});
    }
    const QFont& fd = it->fonte;
    const QFontMetricsF& m = *it->medidas;
    alturaLinha = m.lineSpacing() * 25.4 / kDpiMedida;
    const double larguraPx = largura * kDpiMedida / 25.4;
    QStringList linhas;
    // Most texts fit on one line: no layout needed.
    if (!texto.contains(QLatin1Char('\n')) && m.horizontalAdvance(texto) <= larguraPx) {
        // The fast path: no line break and the text fits the width. Trailing spaces are dropped,
        // as in the wrapped case.
        QString t = texto;
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        linhas << t;
        return linhas;
    }
    // CRLF counts as one break. An empty paragraph keeps a blank line, so blank lines in a memo
    // take up their height.
    const QStringList paragrafos =
        QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    for (const QString& p : paragrafos) {
        if (p.isEmpty()) {
            linhas << QString();
            continue;
        }
        QTextLayout layout(p, fd, &Medida());
        QTextOption opcao;
        // Breaks at word boundaries, or inside a word longer than the width, so no line is wider
        // than the width.
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opcao);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(larguraPx);
            // Each line's text is cut from the paragraph using the layout's offsets, and trailing
            // spaces are dropped.
            QString parte = p.mid(l.textStart(), l.textLength());
            while (parte.endsWith(QLatin1Char(' ')))
                parte.chop(1);
            linhas << parte;
        }
        layout.endLayout();
    }
    return linhas;
}

QImage Montador::imagem(const QString& arquivo)
{
    // An empty name places no picture. Results are cached under the name as given, failures
    // included, so a missing file is tried once per generation and not once per row.
    if (arquivo.isEmpty()) return {};
    if (const auto it = m_imagens.constFind(arquivo); it != m_imagens.constEnd()) return *it;
    // A relative name is resolved against the template's folder.
    const QString caminho = QFileInfo(arquivo).isAbsolute() ? arquivo : m_pasta + QLatin1Char('/') + arquivo;
    const QImage img = CarregaImagemArquivo(caminho).valorOu(QImage());
    m_imagens.insert(arquivo, img);
    return img;
}

// Builds the items for pai's elements for one row and adds them to b. Positions are in mm, and
// origem is either the left margin with y 0 (for a band) or a sub-report's top left. valoresLinha,
// given only for the detail band, collects one value per text element for the spreadsheet.
Resultado<> Montador::adicionaElementos(const ObjetoModelo& pai, QPointF origem, const QVariantList* linha,
                                        BandaPronta& b, QVariantList* valoresLinha)
{
    for (const ObjetoModelo& e : pai.filhos) {
        ItemImpresso it;
        it.nome = e.nome;
        // Defaults: left and top 0, width 20 mm, height 5 mm.
        it.retangulo = QRectF(origem.x() + e.numero(QStringLiteral("Esquerda")),
                              origem.y() + e.numero(QStringLiteral("Topo")),
                              e.numero(QStringLiteral("Largura"), 20), e.numero(QStringLiteral("Altura"), 5));
        it.fonte.familia = e.texto(QStringLiteral("Fonte"), it.fonte.familia);
        // The font size is kept within 1..400 points and defaults to 10.
        it.fonte.pontos = qBound(1.0, e.numero(QStringLiteral("TamanhoFonte"), 10), 400.0);
        it.fonte.negrito = e.logico(QStringLiteral("Negrito"));
        it.fonte.italico = e.logico(QStringLiteral("Italico"));
        it.cor = CorDeTexto(e.texto(QStringLiteral("Cor")), Qt::black);
        it.alinhamento = Alinhamento(e.texto(QStringLiteral("Alinhamento")));
        const double baixo = it.retangulo.bottom(); // a fitted picture still takes its whole box
        const QString& t = e.tipo;
        QVariant valor;
        bool ehTexto = true;
        if (t == QLatin1String("TppSubReport")) {
            // A sub-report's elements join this band at positions relative to the sub-report's top
            // left. Passing no value list keeps them out of the spreadsheet columns.
            if (auto r = adicionaElementos(e, it.retangulo.topLeft(), linha, b, nullptr); !r) return r;
            continue;
        } else if (t == QLatin1String("TppShape")) {
            ehTexto = false;
            it.tipo = ItemImpresso::Tipo::Forma;
            it.forma = e.texto(QStringLiteral("Forma"), it.forma);
            it.preenchimento = e.texto(QStringLiteral("Preenchimento"), it.preenchimento);
            it.corPreenchimento = CorDeTexto(e.texto(QStringLiteral("CorPreenchimento")), Qt::white);
            it.corBorda = CorDeTexto(e.texto(QStringLiteral("CorBorda")), Qt::black);
            // The outline defaults to 0.2 mm; a thickness of 0 removes it when painted.
            it.espessura = e.numero(QStringLiteral("Espessura"), 0.2);
        } else if (t == QLatin1String("TppLine")) {
            ehTexto = false;
            it.tipo = ItemImpresso::Tipo::Linha;
            it.corBorda = CorDeTexto(e.texto(QStringLiteral("Cor")), Qt::black);
            // Lines default to 0.3 mm on the top edge.
            it.espessura = e.numero(QStringLiteral("Espessura"), 0.3);
            it.forma = e.texto(QStringLiteral("Posicao"), QStringLiteral("lpTop"));
        } else if (t == QLatin1String("TppImage")) {
            ehTexto = false;
            it.tipo = ItemImpresso::Tipo::Imagem;
            // The file by name, or from an expression (PegaPathLogo()); none: nothing placed.
            QString arquivo = e.texto(QStringLiteral("Arquivo"));
            if (const QString expressao = e.texto(QStringLiteral("Expressao")); !expressao.isEmpty()) {
                // An Expressao gives the file name during generation; its trimmed text replaces
                // Arquivo.
                const Resultado<QVariant> r = avalia(expressao, e.nome.isEmpty() ? e.tipo : e.nome, true);
                if (!r) return r.falha();
                arquivo = TextoValor(*r).trimmed();
            }
            it.imagem = imagem(arquivo);
            // With no picture, nothing is placed and the band's height is not affected.
            if (it.imagem.isNull()) continue;
            // Example: a 100×200 picture in a 40×30 box scales to 15×30, and centring moves it
            // 12.5 mm to the right. The top stays where it was.
            if (e.logico(QStringLiteral("Proporcional"))) {
                // The whole picture in the box, undistorted, placed by the alignment.
                const QSizeF s = QSizeF(it.imagem.size()).scaled(it.retangulo.size(), Qt::KeepAspectRatio);
                double x = it.retangulo.left();
                if (it.alinhamento & Qt::AlignHCenter) x += (it.retangulo.width() - s.width()) / 2;
                if (it.alinhamento & Qt::AlignRight) x += it.retangulo.width() - s.width();
                it.retangulo = QRectF(QPointF(x, it.retangulo.top()), s);
            }
        } else if (t == QLatin1String("TppSystemVariable")) {
            // Page variables are left to painting. The date and time come from m_dataHora
            // ("dd/MM/yyyy HH:mm"): its first 10 characters for vtDate, what follows the space for
            // vtTime, and the whole text for any other type.
            const QString v = e.texto(QStringLiteral("Tipo"), QStringLiteral("vtPageSetDesc"));
            if (v == QLatin1String("vtPageSetDesc"))
                it.variavel = ItemImpresso::Variavel::PaginaDeTotal;
            else if (v == QLatin1String("vtPageNo"))
                it.variavel = ItemImpresso::Variavel::Pagina;
            else if (v == QLatin1String("vtPageCount"))
                it.variavel = ItemImpresso::Variavel::TotalPaginas;
            else if (v == QLatin1String("vtDate"))
                it.texto = m_dataHora.left(10);
            else if (v == QLatin1String("vtTime"))
                it.texto = m_dataHora.mid(11);
            else
                it.texto = m_dataHora;
        } else if (t == QLatin1String("TppDBText") || t == QLatin1String("TppDBMemo")) {
            const QString campo = e.texto(QStringLiteral("Campo"));
            // A field that the view's columns do not contain (negative index) fails the
            // generation, even when no row is ever read.
            const int c = m_dados ? m_dados->coluna(campo) : -1;
            if (c < 0)
                return Falha(QStringLiteral("Linha %1: o campo \"%2\" de %3 não existe nos dados.")
                                 .arg(e.linha)
                                 .arg(campo, e.nome));
            // Bands printed without a row, such as the page header and footer, and rows shorter
            // than the column index, leave the value empty.
            if (linha && c < linha->size()) valor = linha->at(c);
            it.texto = TextoValor(valor);
            // Formato only reshapes date-shaped text; any other value passes through unchanged.
            if (const QString formato = e.texto(QStringLiteral("Formato")); !formato.isEmpty())
                it.texto = FormataData(it.texto, formato);
            // Trimming replaces the spreadsheet value only for strings, so numbers and dates keep
            // their type.
            if (e.logico(QStringLiteral("Aparar"))) {
                it.texto = it.texto.trimmed();
                // The spreadsheet gets the text the page shows.
                if (valor.typeId() == QMetaType::QString) valor = it.texto;
            }
        } else {
            // Labels, memos and variables print their Texto, which is also their spreadsheet
            // value.
            it.texto = e.texto(QStringLiteral("Texto"));
            valor = it.texto;
        }
        const QString expressao = e.texto(QStringLiteral("Expressao"));
        // An Expressao on a text element replaces whatever the element had. Pictures have already
        // used theirs for the file name, and shapes and lines ignore it.
        if (!expressao.isEmpty() && ehTexto) {
            const Resultado<QVariant> r = avalia(expressao, e.nome.isEmpty() ? e.tipo : e.nome, true);
            if (!r) return r.falha();
            valor = *r;
            it.texto = TextoValor(valor);
        }
        // Only text elements of the detail band that show no page variable become spreadsheet
        // cells, in element order.
        if (valoresLinha && ehTexto && it.variavel == ItemImpresso::Variavel::Nenhuma) {
            *valoresLinha << valor;
            // Column names are taken while the first detail row is prepared; later rows only add
            // values.
            if (!m_colunasDefinidas) m_doc.colunasDetalhe << tituloColuna(e);
        }
        // Memos stretch unless Estica is False. Their lines are kept apart and placed by coloca,
        // and they do not add to the band's fixed height.
        const bool estica = (t == QLatin1String("TppMemo") || t == QLatin1String("TppDBMemo")) &&
                            e.logico(QStringLiteral("Estica"), true);
        if (estica) {
            Memo m;
            m.modelo = it;
            m.topo = it.retangulo.top();
            m.linhas = quebra(it.texto, it.fonte, it.retangulo.width(), m.alturaLinha);
            b.memos << m;
            continue;
        }
        // The band's fixed part reaches down to the lowest box bottom.
        b.alturaFixos = qMax(b.alturaFixos, baixo);
        b.fixos << it;
    }
    return {};
}

// Prepares a band for one row. AoImprimir runs before the elements are built, so any script state
// it changes is seen by their expressions; the height is worked out afterwards.
Resultado<BandaPronta> Montador::prepara(const ObjetoModelo* banda, const QVariantList* linha, bool detalhe)
{
    BandaPronta b;
    if (!banda) return b;
    // A band that shrinks takes only the height of what it placed (none: no height at all).
    b.altura = banda->logico(QStringLiteral("Encolhe")) ? 0 : banda->numero(QStringLiteral("Altura"), 10);
    const QString evento = banda->texto(QStringLiteral("AoImprimir"));
    if (!evento.isEmpty() && m_script) {
        const Resultado<QVariant> r = avalia(evento, banda->nome.isEmpty() ? banda->tipo : banda->nome);
        if (!r) return r.falha();
    }
    QVariantList valores;
    // x starts at the left margin and y at 0, so items stay relative to the band's top until
    // coloca moves them.
    if (auto r = adicionaElementos(*banda, QPointF(m_me, 0), linha, b, detalhe ? &valores : nullptr); !r)
        return r.falha();
    // Example: fixed elements reaching 6 mm with an EspacoDepois of 1 give a 7 mm band; memos that
    // reach lower still extend it in coloca.
    if (banda->logico(QStringLiteral("Encolhe")) && (!b.fixos.isEmpty() || !b.memos.isEmpty()))
        b.altura = banda->numero(QStringLiteral("EspacoDepois")) + b.alturaFixos;
    // Every detail row adds one value list, even an empty one, so linhasDetalhe keeps one entry
    // per detail band printed.
    if (detalhe) {
        m_doc.linhasDetalhe << valores;
        m_colunasDefinidas = true;
    }
    return b;
}

// Places a prepared band at m_y, moving to new pages as needed. Each pass works out the height
// still needed. When that does not fit, memos are split if at least one more line fits; otherwise
// a new page is opened and the whole band is tried again. Continuation pages hold only the
// remaining memo lines, starting at the top with 1 mm added.
void Montador::coloca(const BandaPronta& b)
{
    QList<int> feitas(b.memos.size(), 0);
    bool primeiro = true;
    for (;;) {
        // On the first pass the band needs its own height or its fixed part, whichever is larger;
        // later passes only need the memo lines left.
        double precisa = primeiro ? qMax(b.altura, b.alturaFixos) : 0;
        for (int i = 0; i < b.memos.size(); ++i) {
            const Memo& m = b.memos.at(i);
            const double topo = primeiro ? m.topo : 0;
            precisa =
                qMax(precisa, topo + (m.linhas.size() - feitas.at(i)) * m.alturaLinha + (primeiro ? 0 : 1));
        }
        const double restante = m_limite - m_y;
        bool cabe = precisa <= restante + 1e-6;
        bool podeDividir = false;
        // Splitting on the first pass needs the fixed part to fit, since the fixed part is never
        // split.
        if (!cabe && (!primeiro || b.alturaFixos <= restante))
            for (int i = 0; i < b.memos.size(); ++i) {
                const Memo& m = b.memos.at(i);
                const double topo = primeiro ? m.topo : 0;
                if (feitas.at(i) < m.linhas.size() && topo + m.alturaLinha <= restante) podeDividir = true;
            }
        // The page header is placed while a page opens: it is never split (that would open
        // another page from inside this one).
        if (m_colocandoCabecalho) podeDividir = false;
        // An empty page takes the band even if it overflows, which keeps an oversized band from
        // opening pages forever; headers are placed the same way.
        const bool paginaVazia = m_y <= m_topoConteudo + 1e-6 || m_colocandoCabecalho;
        // Opening a new page restarts the loop with the whole band, still as its first pass.
        if (!cabe && !podeDividir && !paginaVazia) {
            (void)novaPagina();
            continue;
        }
        PaginaRelatorio& pagina = m_doc.paginas.last();
        // Fixed items go out only with the first pass, moved from band-relative to page positions.
        if (primeiro)
            for (ItemImpresso it : b.fixos) {
                it.retangulo.translate(0, m_y);
                pagina.itens << it;
            }
        for (int i = 0; i < b.memos.size(); ++i) {
            const Memo& m = b.memos.at(i);
            const double topo = primeiro ? m.topo : 0;
            int k = m.linhas.size() - feitas.at(i);
            // When splitting, as many lines as fit are placed: restante 20, topo 5 and lines of 4
            // mm give int(3.75) = 3. The tiny epsilon keeps a result such as 2.9999999 from losing
            // a line.
            if (!cabe && podeDividir) k = qMin(k, int((restante - topo) / m.alturaLinha + 1e-9));
            for (int j = 0; j < k; ++j) {
                ItemImpresso it = m.modelo;
                it.texto = m.linhas.at(feitas.at(i) + j);
                it.retangulo = QRectF(m.modelo.retangulo.left(), m_y + topo + j * m.alturaLinha,
                                      m.modelo.retangulo.width(), m.alturaLinha);
                pagina.itens << it;
            }
            // Counts the lines already placed, so the next pass resumes from there.
            feitas[i] += k;
        }
        // Everything is placed (or an overflow is accepted on an empty page), so m_y advances by
        // the height worked out and the method returns.
        if (cabe || !podeDividir) {
            m_y += precisa;
            return;
        }
        // Part of a memo remains, so the loop continues on a new page with only those lines.
        primeiro = false;
        (void)novaPagina();
    }
}

// Draws the footer of the open page once and marks the page closed. The footer is prepared without
// a row each time, so its AoImprimir runs once per page.
Resultado<> Montador::fechaPagina()
{
    if (!m_paginaAberta) return {};
    m_paginaAberta = false;
    if (!m_rodape) return {};
    Resultado<BandaPronta> b = prepara(m_rodape, nullptr, false);
    if (!b) return b.falha();
    // The footer sits at a fixed place: its top is the paper height minus the bottom margin and
    // its Altura, e.g. 297 − 5 − 10 = 282 mm on A4.
    const double altura = m_rodape->numero(QStringLiteral("Altura"), 10);
    PaginaRelatorio& pagina = m_doc.paginas.last();
    const double y = m_doc.tamanhoMm.height() - m_mi - altura;
    for (ItemImpresso it : b->fixos) {
        it.retangulo.translate(0, y);
        pagina.itens << it;
    }
    // Footer memo lines are all placed, never split.
    for (const Memo& m : b->memos)
        for (int j = 0; j < m.linhas.size(); ++j) {
            ItemImpresso it = m.modelo;
            it.texto = m.linhas.at(j);
            it.retangulo = QRectF(it.retangulo.left(), y + m.topo + j * m.alturaLinha, it.retangulo.width(),
                                  m.alturaLinha);
            pagina.itens << it;
        }
    return {};
}

// Closes the current page, giving it its footer, then opens another and places what stands above
// the rows.
Resultado<> Montador::novaPagina()
{
    if (auto r = fechaPagina(); !r) return r;
    m_doc.paginas.append(PaginaRelatorio());
    m_paginaAberta = true;
    m_y = m_ms;
    // Rows may go down to the footer's top: 297 − 5 − 10 = 282 mm on A4 with a 10 mm footer.
    m_limite =
        m_doc.tamanhoMm.height() - m_mi - (m_rodape ? m_rodape->numero(QStringLiteral("Altura"), 10) : 0);
    m_topoConteudo = m_y;
    // The first page opens with the title (placed by monta), then the page header; every page
    // then gets the column headings, so they always stand right above the rows.
    if (m_tituloNaFrente) return {};
    if (auto r = colocaFixa(m_cabecalho); !r) return r;
    if (auto r = colocaFixa(m_colunas); !r) return r;
    // Headers of the open groups that repeat: placed like the page header, never split.
    const QVariantList* atual = m_linhaScript;
    for (const auto& [banda, linha] : std::as_const(m_repetir)) {
        if (!banda) continue;
        defineCampos(&linha);
        Resultado<BandaPronta> b = prepara(banda, &linha, false);
        if (!b) {
            defineCampos(atual);
            return b.falha();
        }
        m_colocandoCabecalho = true;
        coloca(*b);
        m_colocandoCabecalho = false;
        // Rows start below the last header placed.
        m_topoConteudo = m_y;
    }
    defineCampos(atual);
    return {};
}

// A band placed while a page opens: never split, and the rows start below it.
Resultado<> Montador::colocaFixa(const ObjetoModelo* banda)
{
    if (!banda) return {};
    // The band is prepared without a row, so data-bound elements in it print empty.
    Resultado<BandaPronta> b = prepara(banda, nullptr, false);
    if (!b) return b.falha();
    m_colocandoCabecalho = true;
    coloca(*b);
    m_colocandoCabecalho = false;
    // The page counts as empty until something is placed below this band.
    m_topoConteudo = m_y;
    return {};
}

// A spreadsheet column's name: the element's Titulo, else the heading label above it (the
// one its span overlaps most), else its field or name.
QString Montador::tituloColuna(const ObjetoModelo& e) const
{
    if (const QString t = e.texto(QStringLiteral("Titulo")); !t.isEmpty()) return t;
    // Spans are compared in template coordinates, without the left margin, matching how the
    // headings were collected.
    const double x0 = e.numero(QStringLiteral("Esquerda"));
    const double x1 = x0 + e.numero(QStringLiteral("Largura"), 20);
    // Example: a detail element spanning 10..40 mm, with headings over 0..20 (10 mm shared) and
    // 25..60 (15 mm shared), takes the second heading. Ties keep the earlier heading, and no
    // overlap gives none.
    double melhor = 0;
    QString titulo;
    for (const auto& [faixa, texto] : m_titulosColunas) {
        const double sobra = qMin(x1, faixa.second) - qMax(x0, faixa.first);
        if (sobra > melhor + 1e-9) {
            melhor = sobra;
            titulo = texto;
        }
    }
    if (!titulo.isEmpty()) return titulo;
    const QString campo = e.texto(QStringLiteral("Campo"));
    return campo.isEmpty() ? e.nome : campo;
}

Resultado<> Montador::imprime(const ObjetoModelo* banda, const QVariantList* linha, bool detalhe)
{
    if (!banda) return {};
    Resultado<BandaPronta> b = prepara(banda, linha, detalhe);
    if (!b) return b.falha();
    coloca(*b);
    return {};
}

// Runs the whole layout. It reads the page settings and bands, checks that the page leaves room,
// runs the template's Script and opens the first page with the title. It then streams the rows
// with group breaks, and ends with the group footers, the summary and the last page's footer.
Resultado<DocumentoRelatorio> Montador::monta(LeitorVisao* fonte)
{
    if (fonte) m_colunasVisao.colunas = fonte->colunas();
    const DadosRelatorio& dados = m_colunasVisao;
    m_dados = &dados;
    m_dataHora = Relogio::Agora().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    // Paper defaults to 210×297 mm, each side kept within 20..2000 mm. Margins default to 5 mm and
    // are checked only through the usable area below.
    m_doc.tamanhoMm = QSizeF(qBound(20.0, m_raiz.numero(QStringLiteral("LarguraPapel"), 210), 2000.0),
                             qBound(20.0, m_raiz.numero(QStringLiteral("AlturaPapel"), 297), 2000.0));
    m_me = m_raiz.numero(QStringLiteral("MargemEsquerda"), 5);
    m_md = m_raiz.numero(QStringLiteral("MargemDireita"), 5);
    m_ms = m_raiz.numero(QStringLiteral("MargemSuperior"), 5);
    m_mi = m_raiz.numero(QStringLiteral("MargemInferior"), 5);
    const ObjetoModelo* titulo = nullptr;
    const ObjetoModelo* detalhe = nullptr;
    const ObjetoModelo* sumario = nullptr;
    QList<Grupo> grupos;
    // If a band type appears more than once, the last one is used. Groups are kept in template
    // order, the first being the outermost.
    for (const ObjetoModelo& b : m_raiz.filhos) {
        if (b.tipo == QLatin1String("TppHeaderBand")) m_cabecalho = &b;
        if (b.tipo == QLatin1String("TppFooterBand")) m_rodape = &b;
        if (b.tipo == QLatin1String("TppTitleBand")) titulo = &b;
        if (b.tipo == QLatin1String("TppColumnHeaderBand")) m_colunas = &b;
        if (b.tipo == QLatin1String("TppDetailBand")) detalhe = &b;
        if (b.tipo == QLatin1String("TppSummaryBand")) sumario = &b;
        if (b.tipo == QLatin1String("TppGroup")) {
            Grupo g;
            g.campo = b.texto(QStringLiteral("Campo"));
            // A group's field must be one of the view's columns; this is checked before any page
            // is made.
            if (dados.coluna(g.campo) < 0)
                return Falha(QStringLiteral("Linha %1: o campo \"%2\" do grupo não existe nos dados.")
                                 .arg(b.linha)
                                 .arg(g.campo));
            for (const ObjetoModelo& f : b.filhos) {
                if (f.tipo == QLatin1String("TppGroupHeaderBand")) g.cabecalho = &f;
                if (f.tipo == QLatin1String("TppGroupFooterBand")) g.rodape = &f;
            }
            // Repeating needs a header to repeat.
            g.repete = g.cabecalho && b.logico(QStringLiteral("RepeteCabecalho"));
            grupos << g;
        }
    }
    const double larguraUtil = m_doc.tamanhoMm.width() - m_me - m_md;
    const double alturaUtil = m_doc.tamanhoMm.height() - m_ms - m_mi;
    if (larguraUtil <= 0 || alturaUtil <= 0)
        return Falha(QStringLiteral("As margens não deixam espaço na página."));
    // The page header, column headings and footer appear on every page, so their heights together
    // must leave some room, or no row could ever be placed.
    const double fixas = (m_cabecalho ? m_cabecalho->numero(QStringLiteral("Altura"), 10) : 0) +
                         (m_colunas ? m_colunas->numero(QStringLiteral("Altura"), 10) : 0) +
                         (m_rodape ? m_rodape->numero(QStringLiteral("Altura"), 10) : 0);
    if (fixas >= alturaUtil)
        return Falha(QStringLiteral("O cabeçalho e o rodapé não deixam espaço na página."));

    // The template's Script runs once before the first page opens, so its effects are in place for
    // every band event and expression.
    if (m_script) {
        const QString inicial = m_raiz.texto(QStringLiteral("Script"));
        if (!inicial.isEmpty())
            if (auto r = avalia(inicial, QStringLiteral("relatório")); !r) return r.falha();
    }
    // Column names for the spreadsheet: the labels of the headings band (of the page header
    // when there is none).
    if (const ObjetoModelo* t = m_colunas ? m_colunas : m_cabecalho)
        for (const ObjetoModelo& e : t->filhos)
            if (e.tipo == QLatin1String("TppLabel") &&
                !e.texto(QStringLiteral("Texto")).trimmed().isEmpty()) {
                const double x = e.numero(QStringLiteral("Esquerda"));
                m_titulosColunas.append({{x, x + e.numero(QStringLiteral("Largura"), 20)},
                                         e.texto(QStringLiteral("Texto")).trimmed()});
            }
    // With a title, novaPagina leaves the first page bare, so the title goes first and the headers
    // below it. If the title spilled onto more pages, those pages got their headers from
    // novaPagina and none are added here.
    m_tituloNaFrente = titulo != nullptr;
    if (auto r = novaPagina(); !r) return r.falha();
    m_tituloNaFrente = false;
    if (titulo) {
        // A long title may go on to further pages, which open with their header as usual.
        const qsizetype paginas = m_doc.paginas.size();
        if (auto r = imprime(titulo, nullptr); !r) return r.falha();
        if (m_doc.paginas.size() == paginas) {
            if (auto r = colocaFixa(m_cabecalho); !r) return r.falha();
            if (auto r = colocaFixa(m_colunas); !r) return r.falha();
        }
    }
    // One slot per group, empty until a repeating group's header is printed.
    m_repetir.fill({nullptr, QVariantList()}, grupos.size());
    const QVariantList* anterior = nullptr;
    // Two rows are kept: the one being placed and the one before it (for the group footers).
    QVariantList linhas[2];
    // The index of the buffer the next row is read into; the other buffer still holds the previous
    // row, which anterior points to.
    int proxima = 0;
    // The total is used only for progress.
    const qint64 total = fonte ? fonte->total() : 0;
    qint64 feitas = 0;
    while (fonte) {
        // Checked once per row; a cancel returns the common cancel text.
        if (GeracaoCancelada()) return Falha(TextoGeracaoCancelada());
        QVariantList& linha = linhas[proxima];
        // The buffer about to be overwritten may be the one last pushed to the script; forgetting
        // it makes avalia push the new values.
        if (m_linhaDefinida == &linha) m_linhaDefinida = nullptr;
        const Resultado<bool> lida = fonte->proxima(linha);
        if (!lida) return lida.falha();
        // False from the reader means there are no more rows.
        if (!*lida) break;
        proxima ^= 1;
        InformaProgresso(QStringLiteral("Gerando o relatório"), ++feitas, total);
        defineCampos(&linha);
        int quebra = -1;
        // The outermost group whose value differs breaks, and every inner group breaks with it;
        // the first row breaks them all.
        for (int g = 0; g < grupos.size(); ++g) {
            const QVariant v = linha.value(dados.coluna(grupos.at(g).campo));
            if (!anterior || v != grupos.at(g).atual) {
                quebra = g;
                break;
            }
        }
        if (quebra >= 0) {
            if (anterior) {
                // Footers are printed innermost first, down to the broken level, with the previous
                // row, which the script also sees.
                defineCampos(anterior);
                for (int g = grupos.size() - 1; g >= quebra; --g)
                    if (auto r = imprime(grupos.at(g).rodape, anterior); !r) return r.falha();
                defineCampos(&linha);
            }
            m_linhaDefinida = nullptr; // the copies below may take the address it names
            // The broken groups stop repeating before any page break below, so a new page does not
            // show headers of groups that have ended.
            for (int g = quebra; g < grupos.size(); ++g)
                m_repetir[g] = {nullptr, QVariantList()};
            // A group header never ends a page alone: it needs room for a detail row too.
            double juntos = detalhe ? detalhe->numero(QStringLiteral("Altura"), 10) : 0;
            // Example: a 5 mm detail with headers of 8 and 6 mm needs 19 mm; if less is left on a
            // page that already has rows, a new page opens first.
            for (int g = quebra; g < grupos.size(); ++g)
                if (grupos.at(g).cabecalho)
                    juntos += grupos.at(g).cabecalho->numero(QStringLiteral("Altura"), 10);
            // A page that is still empty is never left for this, so an oversized group still
            // starts where it is.
            if (m_y + juntos > m_limite + 1e-6 && m_y > m_topoConteudo + 1e-6)
                if (auto r = novaPagina(); !r) return r.falha();
            for (int g = quebra; g < grupos.size(); ++g) {
                // The new value is stored before the header prints; a repeating header keeps a
                // copy of its row for later pages.
                grupos[g].atual = linha.value(dados.coluna(grupos.at(g).campo));
                if (auto r = imprime(grupos.at(g).cabecalho, &linha); !r) return r.falha();
                if (grupos.at(g).repete) m_repetir[g] = {grupos.at(g).cabecalho, linha};
            }
        }
        // Each row prints the detail band and adds its values to the spreadsheet.
        if (auto r = imprime(detalhe, &linha, true); !r) return r.falha();
        anterior = &linha;
    }
    // At the end every group closes, innermost first, with the last row; with no rows, no footer
    // prints.
    if (anterior)
        for (int g = grupos.size() - 1; g >= 0; --g)
            if (auto r = imprime(grupos.at(g).rodape, anterior); !r) return r.falha();
    m_repetir.clear(); // the summary belongs to no group
    // The summary sees the last row, or none when the view gave no rows.
    if (auto r = imprime(sumario, anterior); !r) return r.falha();
    // Gives the last page its footer.
    if (auto r = fechaPagina(); !r) return r.falha();
    // Without any detail row, the names come from the detail band's text elements, in order.
    if (!m_colunasDefinidas && detalhe) {
        // No rows: the spreadsheet still gets its column names.
        for (const ObjetoModelo& e : detalhe->filhos)
            if (e.tipo != QLatin1String("TppShape") && e.tipo != QLatin1String("TppLine") &&
                e.tipo != QLatin1String("TppImage") && e.tipo != QLatin1String("TppSubReport") &&
                e.tipo != QLatin1String("TppSystemVariable"))
                m_doc.colunasDetalhe << tituloColuna(e);
    }
    return std::move(m_doc);
}

// Whether anything in the template needs the script engine.
bool UsaScript(const ObjetoModelo& o)
{
    // Names are compared exactly, and the whole tree is searched, the root included. A template
    // with none of these properties is generated with no engine at all.
    for (const auto& [nome, v] : o.propriedades)
        if (nome == QLatin1String("Expressao") || nome == QLatin1String("AoImprimir") ||
            nome == QLatin1String("Script"))
            return true;
    for (const ObjetoModelo& f : o.filhos)
        if (UsaScript(f)) return true;
    return false;
}

} // namespace

void Relatorio::defineLeitura(const QString& caminhoBanco, int usuario)
{
    m_caminhoBanco = caminhoBanco;
    // A negative user becomes 0, so after this call gera no longer falls back to the current
    // database and user.
    m_usuarioLeitura = qMax(0, usuario);
}

void Relatorio::fixaLeitura()
{
    // Captures the current database and user now, unless already set, so a later gera uses them
    // instead of reading Conexao(cnxBiblia) and Estado() at that time.
    if (m_usuarioLeitura < 0) defineLeitura(Conexao(cnxBiblia).databaseName(), Estado().UsuarioAtual);
}

Resultado<DocumentoRelatorio> Relatorio::gera(ControleGeracao* controle) const
{
    QString caminho = m_caminhoBanco;
    int usuario = m_usuarioLeitura;
    // Nothing was fixed, so the current database and user are read at this point.
    if (usuario < 0) {
        caminho = Conexao(cnxBiblia).databaseName();
        usuario = Estado().UsuarioAtual;
    }
    ContextoGeracao contexto;
    contexto.controle = controle;
    // Makes the context this thread's generation for the whole call, so script functions and
    // cancel checks find the control and the connection.
    GeracaoAtiva ativa(&contexto);
    // After a cancel, whatever error comes out is reported as the cancel text.
    auto falhou = [](const QString& erro) {
        return Falha(GeracaoCancelada() ? TextoGeracaoCancelada() : erro);
    };
    const ObjetoModelo* visao = visaoPrincipal();
    const bool usaScript = UsaScript(m_modelo.raiz);
    // Declared before the reader, the script and the builder, so it outlives them.
    ConexaoRestrita conexao;
    // The connection is opened only when rows or scripts need it. A failure stops the generation
    // only when there is a view; scripts still run without a connection, with contexto.conexao
    // left null.
    if (visao || usaScript) {
        const Resultado<> aberta = AbreConexaoRelatorio(conexao, caminho, usuario, m_limiteScriptMs,
                                                        controle ? &controle->cancelar : nullptr);
        if (aberta)
            contexto.conexao = &conexao;
        else if (visao)
            return falhou(aberta.erro());
    }
    std::unique_ptr<LeitorVisao> leitor;
    if (visao) {
        leitor = std::make_unique<LeitorVisao>(conexao);
        // Errors opening the view come back through falhou.
        if (auto r = leitor->abre(*visao, m_usuario, m_limiteLinhas); !r) return falhou(r.erro());
    }
    std::unique_ptr<ScriptRelatorio> script;
    if (usaScript) {
        script = std::make_unique<ScriptRelatorio>(m_limiteScriptMs);
        // The same flag also stops the script engine.
        if (controle) script->defineCancelamento(&controle->cancelar);
    }
    Montador montador(m_modelo.raiz, m_pasta, script.get());
    Resultado<DocumentoRelatorio> doc = montador.monta(leitor.get());
    if (!doc) return falhou(doc.erro());
    // The document title is the template's NOME header.
    doc->titulo = m_modelo.valorCabecalho(QStringLiteral("NOME"));
    return doc;
}
