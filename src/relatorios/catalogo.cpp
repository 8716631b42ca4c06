/*
 * Reads report templates (.rtm text files) and turns them into what the report screens use. It
 * builds a catalogue tree from each template's header and lists a template's search parameters
 * from its criteria. It builds summaries and search values from what the user entered, applies
 * style files over a report's colours, and runs lookup queries for a parameter. Header values are
 * key=value lines read before the first "object " line. Parameters pair the criteria sequence in
 * the template text with the report's criteria through their scrambled descriptor.
 * PreparaRelatorio then sets the criteria, the title summary, the optional style and the user
 * filter, in that order.
 */
#include "relatorios/catalogo.h"

#include "banco/configuracoes.h"
#include "banco/funcoessql.h"
#include "banco/sql.h"
#include "base/cores.h"
#include "base/criptografia.h"
#include "base/ordem.h"
#include "relatorios/funcoes.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Serves only report descriptors; the shipped templates are scrambled with it.
const QByteArray kChaveDescritor = QByteArrayLiteral("TESSAREL");

// Files over LimiteTamanhoModelo or that fail to open give an empty list and *ok false. Content is
// decoded as UTF-8 and split on '\n' only, so a '\r' stays at line ends until the line is trimmed.
QStringList LinhasArquivo(const QString& caminho, bool* ok = nullptr)
{
    QFile f(caminho);
    if (f.size() > LimiteTamanhoModelo || !f.open(QIODevice::ReadOnly)) {
        if (ok) *ok = false;
        return {};
    }
    if (ok) *ok = true;
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

// Folders are matched by path, not title, so equal titles at different depths stay apart. A
// missing folder is inserted before the first folder whose title sorts after it in Portuguese
// order, or appended when ordenada is false.
NoCatalogo* PastaFilha(NoCatalogo& pai, const QString& titulo, const QString& caminho, bool ordenada)
{
    for (NoCatalogo& n : pai.filhos)
        if (n.pasta && n.caminho == caminho) return &n;
    NoCatalogo nova;
    nova.titulo = titulo;
    nova.caminho = caminho;
    qsizetype pos = pai.filhos.size();
    if (ordenada)
        for (qsizetype i = 0; i < pai.filhos.size(); ++i)
            if (pai.filhos[i].pasta && ComparaPortugues(pai.filhos[i].titulo, titulo) > 0) {
                pos = i;
                break;
            }
    pai.filhos.insert(pos, nova);
    // The pointer is into pai.filhos and stays valid only while that list is not changed; callers
    // add to the new folder's own children, not to pai's.
    return &pai.filhos[pos];
}

// Accepts three forms: a cl-prefixed name such as clRed, '$' followed by 6 to 8 hex digits, or a
// '#' string that QColor can parse.
bool CorValida(const QString& t)
{
    static const QRegularExpression nome(QStringLiteral("^cl[A-Za-z]+$"));
    static const QRegularExpression delphi(QStringLiteral("^\\$[0-9A-Fa-f]{6,8}$"));
    return nome.match(t).hasMatch() || delphi.match(t).hasMatch() ||
           (t.startsWith(QLatin1Char('#')) && QColor::fromString(t).isValid());
}

// Pre-order: f sees a node before its children and may change it.
template <typename F> void Percorre(ObjetoModelo& o, F&& f)
{
    f(o);
    for (ObjetoModelo& filho : o.filhos)
        Percorre(filho, f);
}

} // namespace

// The key matches case-insensitively and only before the first "object " line. "Grupo=Estudos"
// gives "Estudos". An absent key and an empty value both give an empty string.
QString ValorCabecalhoTexto(const QStringList& linhas, const QString& chave)
{
    const QString prefixo = chave + QLatin1Char('=');
    for (const QString& l : linhas) {
        const QString t = l.trimmed();
        if (t.startsWith(prefixo, Qt::CaseInsensitive)) return t.mid(prefixo.size());
        if (t.startsWith(QLatin1String("object "))) break; // the header ends at the tree
    }
    return {};
}

// Builds the tree in two passes over the readable .rtm files.
Catalogo MontaCatalogo(const QString& pasta)
{
    Catalogo c;
    const QFileInfoList arquivos =
        QDir(pasta).entryInfoList({QStringLiteral("*.rtm")}, QDir::Files | QDir::Readable, QDir::Name);
    // total counts every readable .rtm found, including files that later fail to load.
    c.total = int(arquivos.size());
    // The sort key is "Grupo Nome", so folders and reports are created in Portuguese order of
    // group, then name; stable_sort keeps file-name order for equal keys.
    QList<QPair<QString, QString>> pares; // key, path
    for (const QFileInfo& fi : arquivos) {
        bool ok = false;
        const QStringList linhas = LinhasArquivo(fi.absoluteFilePath(), &ok);
        if (!ok) continue;
        pares.append({ValorCabecalhoTexto(linhas, QStringLiteral("Grupo")) + QLatin1Char(' ') +
                          ValorCabecalhoTexto(linhas, QStringLiteral("Nome")),
                      fi.absoluteFilePath()});
    }
    std::stable_sort(pares.begin(), pares.end(),
                     [](const auto& a, const auto& b) { return ComparaPortugues(a.first, b.first) < 0; });
    for (const auto& par : pares) {
        bool ok = false;
        // Each file is read again here; one that now fails is skipped.
        const QStringList linhas = LinhasArquivo(par.second, &ok);
        if (!ok) continue;
        const QString grupo = ValorCabecalhoTexto(linhas, QStringLiteral("GRUPO"));
        NoCatalogo* pai = nullptr;
        // A group without '@' becomes a top-level folder appended in sort order with path
        // "."+grupo; an empty group gives a folder titled "" at path ".".
        if (!grupo.contains(QLatin1Char('@'))) {
            pai = PastaFilha(c.raiz, grupo, QLatin1Char('.') + grupo, false);
        } else {
            pai = &c.raiz;
            QString caminho;
            // "A@B" makes folders ".A" and ".A.B", each placed alphabetically. A plain "A" shares
            // the folder ".A".
            for (const QString& nivel : grupo.split(QLatin1Char('@'))) {
                caminho += QLatin1Char('.') + nivel;
                pai = PastaFilha(*pai, nivel, caminho, true);
            }
        }
        NoCatalogo rel;
        rel.pasta = false;
        rel.titulo = ValorCabecalhoTexto(linhas, QStringLiteral("NOME"));
        rel.caminho = par.second;
        rel.descricao = ValorCabecalhoTexto(linhas, QStringLiteral("DESCRICAO"));
        pai->filhos.append(rel);
    }
    return c;
}

// Walks the template text keeping one open entry. A CriteriaType line opens OU, E, INICIO or FIM.
// An Aux line opens the descriptor text. A field object opens "Campo" if nothing is open. A
// TdaCriteria line appends the open entry and clears it.
QStringList EntradasCriterios(const QString& texto)
{
    QStringList entradas;
    QString aberta;
    bool temAberta = false;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        if (l.contains(QLatin1String("CriteriaType"))) {
            const char* e = l.contains(QLatin1String("dacrOR"))      ? "OU"
                            : l.contains(QLatin1String("dacrAND"))   ? "E"
                            : l.contains(QLatin1String("dacrBegin")) ? "INICIO"
                            : l.contains(QLatin1String("dacrEnd"))   ? "FIM"
                                                                     : nullptr;
            if (e) {
                aberta = QString::fromLatin1(e);
                temAberta = true;
            }
        } else if (l.contains(QLatin1String("Aux ="))) {
            // A value split over lines, such as "Aux = 'abc' +" then "'def'", is joined and
            // stripped to "abcdef"; every quote is removed.
            QString d = l.mid(l.indexOf(QLatin1String("Aux =")));
            while (i + 1 < linhas.size() && linhas[i + 1].trimmed().startsWith(QLatin1Char('\'')))
                d += linhas[++i].trimmed();
            d.remove(QLatin1String(" +")).remove(QLatin1String("Aux =")).remove(QLatin1Char('\''));
            aberta = d.trimmed();
            temAberta = true;
        } else if (l.contains(QLatin1String("object TdaField"))) {
            // A field seen after an Aux line keeps the Aux text as the entry.
            if (!temAberta) {
                aberta = QStringLiteral("Campo");
                temAberta = true;
            }
        } else if (l.contains(QLatin1String("TdaCriteria"))) {
            if (temAberta) entradas.append(aberta);
            temAberta = false;
            aberta.clear();
        }
    }
    // The last open entry has no closing line, so it is appended here.
    if (temAberta) entradas.append(aberta);
    return entradas;
}

// The same key serves both directions; the flag picks scrambling (true) or unscrambling (false).
QString EmbaralhaDescritor(const QString& descritor)
{
    return CriptografaTexto(descritor, kChaveDescritor, true);
}

DescritorParametro LeDescritor(const QString& embaralhado)
{
    // The plain text holds titulo@tabela@chave@mostrado; parts that are missing come out empty.
    const QStringList p = CriptografaTexto(embaralhado, kChaveDescritor, false).split(QLatin1Char('@'));
    DescritorParametro d;
    d.titulo = p.value(0);
    d.tabela = p.value(1);
    d.chave = p.value(2);
    d.mostrado = p.value(3);
    return d;
}

// Maps a template data type, ignoring case, to the parameter kind the screens use; unknown types
// give an empty string.
QString TipoParametro(const QString& t)
{
    const QString s = t.toLower();
    if (s == QLatin1String("dtboolean")) return QStringLiteral("BOOLEAN");
    if (s == QLatin1String("dtdate") || s == QLatin1String("dttime")) return QStringLiteral("DATA");
    if (s == QLatin1String("dtdatetime")) return QStringLiteral("DATAHORA");
    if (s == QLatin1String("dtinteger") || s == QLatin1String("dtsingle") ||
        s == QLatin1String("dtextended") || s == QLatin1String("dtlongint") ||
        s == QLatin1String("dtlargeint"))
        return QStringLiteral("INTEIRO");
    if (s == QLatin1String("dtdouble") || s == QLatin1String("dtcurrency")) return QStringLiteral("FLOAT");
    if (s == QLatin1String("dtstring")) return QStringLiteral("TEXTO");
    if (s == QLatin1String("dtcolor")) return QStringLiteral("COR");
    return {};
}

// An unknown operator is returned exactly as given, untrimmed.
QString TextoOperador(const QString& operador)
{
    const QString o = operador.trimmed().toUpper();
    if (o == QLatin1String("=")) return QStringLiteral("igual a");
    if (o == QLatin1String("<>")) return QStringLiteral("diferente de");
    if (o == QLatin1String("<")) return QStringLiteral("menor que");
    if (o == QLatin1String("<=")) return QStringLiteral("menor ou igual a");
    if (o == QLatin1String(">")) return QStringLiteral("maior que");
    if (o == QLatin1String(">=")) return QStringLiteral("maior ou igual a");
    if (o == QLatin1String("LIKE")) return QStringLiteral("como");
    if (o == QLatin1String("BETWEEN")) return QStringLiteral("entre");
    return operador;
}

// Connector entries are skipped. Every other entry is matched against each auto-search criterion
// with the same aux text, so one entry can yield several rows.
QList<ParametroRelatorio> ParametrosRelatorio(const QString& textoModelo,
                                              const QList<CriterioRelatorio>& criterios)
{
    const QStringList entradas = EntradasCriterios(textoModelo);
    QList<ParametroRelatorio> linhas;
    for (qsizetype i = 0; i < entradas.size(); ++i) {
        const QString& e = entradas[i];
        if (e == QLatin1String("INICIO") || e == QLatin1String("OU") || e == QLatin1String("E") ||
            e == QLatin1String("FIM"))
            continue;
        for (const CriterioRelatorio& c : criterios) {
            if (!c.autoPesquisa || c.aux != e) continue;
            ParametroRelatorio p;
            p.criterio = c;
            p.descritor = LeDescritor(c.aux);
            p.tipo = TipoParametro(c.tipo);
            // A list of choices replaces the free text (never a range: one value is picked).
            if (p.criterio.operador.compare(QLatin1String("BETWEEN"), Qt::CaseInsensitive) != 0)
                p.opcoes = LeOpcoesParametro(c.opcoes);
            // Options turn the parameter into LISTA whatever its data type.
            if (!p.opcoes.isEmpty()) p.tipo = QStringLiteral("LISTA");
            p.rotulo = p.descritor.titulo + QLatin1Char(' ') + TextoOperador(c.operador);
            // With entries [X, OU, INICIO, Y], X gets ou and novoGrupo, meaning Y opens a new
            // group.
            p.ou = entradas.value(i + 1) == QLatin1String("OU");
            p.novoGrupo = p.ou && entradas.value(i + 2) == QLatin1String("INICIO");
            linhas.append(p);
        }
    }
    return linhas;
}

// "1=Sim;0=Não" gives [("1","Sim"), ("0","Não")]. Parts with no '=', a leading '=' or an empty
// side are dropped. Only the first '=' splits, so a name may contain '='.
QList<QPair<QString, QString>> LeOpcoesParametro(const QString& opcoes)
{
    QList<QPair<QString, QString>> r;
    for (const QString& par : opcoes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        if (igual <= 0) continue;
        const QString valor = par.left(igual).trimmed();
        const QString nome = par.mid(igual + 1).trimmed();
        if (!valor.isEmpty() && !nome.isEmpty()) r.append({valor, nome});
    }
    return r;
}

// Gives the dates a picker starts with: today for a single value, or a range based on the
// template's stored one.
QPair<QDate, QDate> DatasIniciais(const QString& valor, bool intervalo, const QDate& hoje)
{
    if (!intervalo) return {hoje, hoje};
    const QString a = valor.section(QLatin1Char(','), 0, 0).trimmed();
    const QString b = valor.section(QLatin1Char(','), 1, 1).trimmed();
    const QDate da = QDate::fromString(a.left(10), QStringLiteral("dd/MM/yyyy"));
    const QDate db = QDate::fromString(b.left(10), QStringLiteral("dd/MM/yyyy"));
    // The length of the template's range is kept, ending (or starting) today; a range that
    // cannot be read is just today.
    const qint64 dias = (da.isValid() && db.isValid()) ? qAbs(da.daysTo(db)) : 0;
    // The direction comes from comparing the two texts as strings, not as dates. A 30-day range
    // whose first text sorts lower gives [today−30, today]; otherwise [today, today+30].
    if (a < b) return {hoje.addDays(-dias), hoje};
    return {hoje, hoje.addDays(dias)};
}

// Gives the text stored for a criterion from the values entered.
QString ValorPesquisa(const QString& tipo, bool intervalo, const QString& primeiro, const QString& segundo)
{
    // Only the exact text "Falso" gives False; anything else gives true.
    if (tipo == QLatin1String("BOOLEAN"))
        return primeiro == QLatin1String("Falso") ? QStringLiteral("False") : QStringLiteral("true");
    // Times are added so a range covers whole days, for example "A 00:00:00,B 23:59:59".
    if (tipo == QLatin1String("DATAHORA"))
        return intervalo ? primeiro + QLatin1String(" 00:00:00,") + segundo + QLatin1String(" 23:59:59")
                         : primeiro + QLatin1String(" 00:00:00");
    return intervalo ? primeiro + QLatin1Char(',') + segundo : primeiro;
}

// Builds "rótulo valor; " per row. Every comma, including those inside labels or values, becomes "
// e ", so a range "X,Y" reads "X e Y". The final "; " is dropped.
QString ResumoParametros(const QList<QPair<QString, QString>>& linhas)
{
    QString r;
    for (const auto& [rotulo, valor] : linhas)
        r += rotulo + QLatin1Char(' ') + valor + QLatin1String("; ");
    r.replace(QLatin1Char(','), QLatin1String(" e "));
    if (r.endsWith(QLatin1String("; "))) r.chop(2);
    return r;
}

// Lists the style templates in file-name order. The name comes from NOME_ESTILO, or else the base
// name. Only the file name is kept, so callers must join it to the folder.
QList<EstiloLayout> EstilosLayout(const QString& pastaEstilos)
{
    QList<EstiloLayout> estilos;
    const QFileInfoList arquivos =
        QDir(pastaEstilos).entryInfoList({QStringLiteral("*.rtm")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& fi : arquivos) {
        bool ok = false;
        const QStringList linhas = LinhasArquivo(fi.absoluteFilePath(), &ok);
        if (!ok) continue;
        QString nome = ValorCabecalhoTexto(linhas, QStringLiteral("NOME_ESTILO"));
        if (nome.isEmpty()) nome = fi.completeBaseName();
        estilos.append({nome, fi.fileName()});
    }
    return estilos;
}

// Copies colours and shape settings from a style file's header onto the report's objects. Only
// root children are treated as bands. Labels in a column-header band take COR_SUBTITULOS. In the
// band named ppHeaderBand, labels take the description or subtitle colour and named objects their
// own keys. Other bands change only named footer objects.
Resultado<> AplicaEstilo(Relatorio& relatorio, const QString& arquivoEstilo)
{
    const Resultado<ModeloRelatorio> estilo = LeModeloArquivo(arquivoEstilo);
    if (!estilo) return Falha(estilo.erro());
    auto valor = [&](const char* chave) {
        return estilo->valorCabecalho(QString::fromLatin1(chave)).trimmed();
    };
    auto cor = [&](ObjetoModelo& o, const char* propriedade, const char* chave) {
        const QString v = valor(chave);
        // A missing or unparseable colour leaves the property unchanged.
        if (CorValida(v)) o.define(QString::fromLatin1(propriedade), v);
    };
    static const QStringList padroes = {QStringLiteral("bsSolid"),      QStringLiteral("bsClear"),
                                        QStringLiteral("bsHorizontal"), QStringLiteral("bsVertical"),
                                        QStringLiteral("bsFDiagonal"),  QStringLiteral("bsBDiagonal"),
                                        QStringLiteral("bsCross"),      QStringLiteral("bsDiagCross")};
    static const QStringList formas = {QStringLiteral("stRectangle"), QStringLiteral("stSquare"),
                                       QStringLiteral("stRoundRect"), QStringLiteral("stRoundSquare"),
                                       QStringLiteral("stEllipse"),   QStringLiteral("stCircle")};
    bool temTitulo = false;
    for (ObjetoModelo& banda : relatorio.modelo().raiz.filhos) {
        const bool cabecalho = banda.nome == QLatin1String("ppHeaderBand");
        // The column headings, under the page header, are subtitles too.
        const bool colunas = banda.tipo == QLatin1String("TppColumnHeaderBand");
        Percorre(banda, [&](ObjetoModelo& o) {
            if (colunas) {
                if (o.tipo == QLatin1String("TppLabel")) cor(o, "Cor", "COR_SUBTITULOS");
                // The return ends only this object's visit, not the walk.
                return;
            }
            if (cabecalho) {
                if (o.tipo == QLatin1String("TppLabel"))
                    cor(o, "Cor",
                        o.nome == QLatin1String("lbDescricao") ? "COR_DESCRICAO" : "COR_SUBTITULOS");
                // A named check after the label rule overrides it when its own key holds a valid
                // colour.
                if (o.nome == QLatin1String("lbData")) cor(o, "Cor", "COR_DATA");
                if (o.nome == QLatin1String("lbPgCabecalho")) cor(o, "Cor", "COR_PAGINA_CABECALHO");
                if (o.nome == QLatin1String("shpCabecalho")) {
                    cor(o, "CorPreenchimento", "COR_BRUSH_SHAPE");
                    cor(o, "CorBorda", "COR_BORDA_SHAPE");
                    // Fill pattern and shape are taken only from the listed values.
                    if (padroes.contains(valor("ESTILO_SHAPE")))
                        o.define(QStringLiteral("Preenchimento"), valor("ESTILO_SHAPE"));
                    if (formas.contains(valor("ESTILO_BORDA_SHAPE")))
                        o.define(QStringLiteral("Forma"), valor("ESTILO_BORDA_SHAPE"));
                }
                return;
            }
            if (o.nome == QLatin1String("lnRodape")) cor(o, "Cor", "COR_LINHA_RODAPE");
            if (o.nome == QLatin1String("lbTessar")) cor(o, "Cor", "COR_TESSAR");
            if (o.nome == QLatin1String("lbPagina")) cor(o, "Cor", "COR_PAGINA");
            if (o.nome == QLatin1String("lbDataHora")) cor(o, "Cor", "COR_DATA_HORA");
            // srTitulo is looked for only outside the header and column-header bands.
            if (o.nome == QLatin1String("srTitulo")) temTitulo = true;
        });
    }
    // The style file itself becomes the title sub-report.
    if (temTitulo) relatorio.defineSubRelatorio(QStringLiteral("srTitulo"), *estilo);
    return {};
}

// Decides whether the report's data should be filtered by user.
bool VisaoPorUsuario(const Relatorio& relatorio)
{
    const ObjetoModelo* visao = nullptr;
    // The first data view is taken unless a later one is marked Principal; the last Principal
    // wins.
    for (const ObjetoModelo& o : relatorio.modelo().raiz.filhos)
        if (o.tipo == QLatin1String("TdaDataView") && (!visao || o.logico(QStringLiteral("Principal"))))
            visao = &o;
    if (!visao) return false;
    // Only the first word of Tabela is the table, so "compromissos c" gives "compromissos".
    const QString tabela = visao->texto(QStringLiteral("Tabela")).trimmed().section(QLatin1Char(' '), 0, 0);
    const Resultado<qint64> n = PegaInteiroSQL(
        QStringLiteral("select count(*) from pragma_table_info(?) where lower(name) = 'usuario'"), {tabela});
    // True only when that table has a usuario column; a failed query counts as false.
    return n.ok() && *n > 0;
}

// valores[i] goes with parametros[i], and a missing value is empty. The first criterion that fails
// stops the work, with the parameter's title prefixed to the error.
Resultado<QString> PreparaRelatorio(Relatorio& relatorio, const QList<ParametroRelatorio>& parametros,
                                    const QStringList& valores, const QString& arquivoEstilo, int usuario)
{
    QList<QPair<QString, QString>> linhas;
    for (qsizetype i = 0; i < parametros.size(); ++i) {
        const QString v = valores.value(i);
        if (const Resultado<> r = relatorio.defineCriterio(parametros[i].criterio.indice, v); !r)
            return Falha(parametros[i].descritor.titulo + QLatin1String(": ") + r.erro());
        // A colour or a choice is read by its name, not by what is stored.
        QString mostrado = v;
        // A single colour is stored as a number and shown by its name.
        if (parametros[i].tipo == QLatin1String("COR") && !parametros[i].intervalo())
            mostrado = NomeCor(v.toInt());
        // A matching option's name replaces the stored value; the last match wins.
        for (const auto& [valor, nome] : parametros[i].opcoes)
            if (valor == v) mostrado = nome;
        linhas.append({parametros[i].rotulo, mostrado});
    }
    const QString resumo = ResumoParametros(linhas);
    // The summary is written into the title under the NOME header value.
    DefineTituloParametros(relatorio.cabecalho(QStringLiteral("NOME")), resumo);
    if (!arquivoEstilo.isEmpty())
        if (const Resultado<> r = AplicaEstilo(relatorio, arquivoEstilo); !r) return Falha(r.erro());
    // 0 turns the user filter off when the main view's table has no usuario column.
    relatorio.defineUsuario(VisaoPorUsuario(relatorio) ? usuario : 0);
    return resumo;
}

// The default layout is whatever file name the configuration holds.
QString LayoutPadrao()
{
    return Config().texto(Configuracao::LayoutPadrao);
}

Resultado<> GravaLayoutPadrao(const QString& arquivo)
{
    return GravaConfiguracao(Configuracao::LayoutPadrao, arquivo);
}

namespace {

// The column's name as the table has it; empty when the table or the column does not exist.
QString ColunaReal(const QString& tabela, const QString& coluna)
{
    const Resultado<QString> r =
        PegaCampoSQL(QStringLiteral("select name from pragma_table_info(?) where lower(name) = lower(?)"),
                     QStringLiteral("name"), {tabela, coluna});
    return r.ok() ? *r : QString();
}

// A column's header: its label in the field dictionary (the Pesquisa table), else its name.
QString RotuloCampo(const QString& tabela, const QString& campo)
{
    const Resultado<QString> rotulo =
        PegaCampoSQL(QStringLiteral("select LabelCampo from Pesquisa where lower(Tabela) = lower(?) and "
                                    "lower(Campo) = lower(?) and LabelCampo <> ''"),
                     QStringLiteral("LabelCampo"), {tabela, campo});
    if (rotulo.ok() && !rotulo->isEmpty()) return *rotulo;
    // "codigo" gives "Código"; other names only get a capital first letter, so "titulo" gives
    // "Titulo".
    if (campo.compare(QLatin1String("codigo"), Qt::CaseInsensitive) == 0) return QStringLiteral("Código");
    return campo.left(1).toUpper() + campo.mid(1);
}

} // namespace

// Lists the rows a parameter can pick from. The table or view name and the column names are
// resolved case-insensitively against the schema first. A row is kept only if it belongs to the
// user and matches the typed text. The rows are sorted by the shown column.
Resultado<LinhasPesquisa> PesquisaParametro(const DescritorParametro& d, const QString& texto,
                                            bool qualquerParte, int usuario)
{
    const Resultado<QString> tabela = PegaCampoSQL(
        QStringLiteral(
            "select name from sqlite_master where type in ('table', 'view') and lower(name) = lower(?)"),
        QStringLiteral("name"), {d.tabela});
    if (!tabela.ok() || tabela->isEmpty())
        return Falha(QStringLiteral("A tabela %1 não existe.").arg(d.tabela));
    // An empty column name falls back to the other, so a descriptor with only a key uses that key
    // for both columns.
    const QString mostrado = ColunaReal(*tabela, d.mostrado.isEmpty() ? d.chave : d.mostrado);
    const QString chave = ColunaReal(*tabela, d.chave.isEmpty() ? d.mostrado : d.chave);
    if (mostrado.isEmpty() || chave.isEmpty())
        return Falha(
            QStringLiteral("A tabela %1 não tem os campos %2 e %3.").arg(d.tabela, d.mostrado, d.chave));
    // Names checked against the schema above; quoted all the same.
    auto q = [](const QString& n) { return QLatin1Char('"') + n + QLatin1Char('"'); };
    QString sql = QStringLiteral("select %1, %2 from %3").arg(q(mostrado), q(chave), q(*tabela));
    QStringList condicoes;
    QVariantList valores;
    // A table of per-user rows shows only the user's own.
    if (const QString colunaUsuario = ColunaReal(*tabela, QStringLiteral("usuario"));
        !colunaUsuario.isEmpty()) {
        condicoes << q(colunaUsuario) + QStringLiteral(" = ?");
        valores << usuario;
    }
    if (!texto.isEmpty()) {
        // The typed text is taken as it is: its wildcards and classes are escaped.
        QString literal;
        // Escapes '%', '_', '[' and '\' with '\'. "50%" becomes "50\%%" from the start, or
        // "%50\%%" with qualquerParte.
        for (const QChar c : texto.toUpper()) {
            if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') ||
                c == QLatin1Char('\\'))
                literal += QLatin1Char('\\');
            literal += c;
        }
        // The shown column is passed through ucase and compared with the upper-cased text.
        condicoes << QStringLiteral("ucase(%1) like ? escape '\\'").arg(q(mostrado));
        valores << (qualquerParte ? QStringLiteral("%") : QString()) + literal + QStringLiteral("%");
    }
    if (!condicoes.isEmpty()) sql += QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by ") + ComColacaoPortugues(q(mostrado));
    Resultado<QSqlQuery> consulta = AbreConsulta(sql, valores);
    if (!consulta) return Falha(consulta.erro());
    LinhasPesquisa l;
    l.colunas = {mostrado, chave};
    // The shown column's title is the descriptor's own when set; the key's title always comes from
    // RotuloCampo.
    l.titulos = {d.titulo.isEmpty() ? RotuloCampo(*tabela, mostrado) : d.titulo, RotuloCampo(*tabela, chave)};
    // Values are kept as QVariant, in the order mostrado, chave.
    while (consulta->next())
        l.linhas.append({consulta->value(0), consulta->value(1)});
    return l;
}
