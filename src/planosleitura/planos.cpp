/*
 * Builds reading plans from the Bible's chapter list, then stores and queries them. Chapters come
 * from the Bible text in the database through CapitulosDaBiblia, or, for the alternating year,
 * from a fixed schedule built once from TabelaLivros. GeraPlano picks the source and the way
 * chapters are spread by the plan's tipo code, and returns the rows in memory. GravaPlano then
 * writes the header and those rows in one transaction. A day's reading travels as text built by
 * TextoLeitura and parsed back by SeparaLeitura, and the listing, counting and deleting functions
 * each filter by usuario.
 */
#include "planosleitura/planos.h"

#include "banco/sql.h"
#include "biblia/livros.h"
#include "biblia/textobiblia.h"
#include "cadastro/numeracao.h"

#include <QSqlQuery>
#include <QVariantList>
#include <initializer_list>
#include <utility>

// MedidaDoTexto matches these exact texts back, so GeraPlano rejects any personalised plan whose
// medida differs from them.
QString TextoMedida(Medida m)
{
    switch (m) {
    case Medida::Dias:
        return QStringLiteral("Dia(s)");
    case Medida::Semanas:
        return QStringLiteral("Semana(s)");
    case Medida::Meses:
        return QStringLiteral("Mes(es)");
    }
    return QString();
}

QString TextoEscopo(EscopoPlano e)
{
    switch (e) {
    case EscopoPlano::Antigo:
        return QStringLiteral("Antigo Testamento");
    case EscopoPlano::Novo:
        return QStringLiteral("Novo Testamento");
    case EscopoPlano::Ambos:
        return QStringLiteral("Antigo e Novo Testamentos");
    }
    return QString();
}

int TempoMaximo(EscopoPlano e, Medida m)
{
    // Rows follow EscopoPlano (Antigo, Novo, Ambos) and columns follow Medida (Dias, Semanas,
    // Meses), so the enum values index the table directly; Novo in Semanas reads limites[1][1] =
    // 37.
    static const int limites[3][3] = {{929, 132, 29}, {260, 37, 7}, {1189, 169, 38}};
    return limites[int(e)][int(m)];
}

// Only the testament is encoded: GeraPlano maps "P1" and "P2" back to a single testament and
// treats "P" as both.
QString CodigoPersonalizado(EscopoPlano e)
{
    switch (e) {
    case EscopoPlano::Antigo:
        return QStringLiteral("P1");
    case EscopoPlano::Novo:
        return QStringLiteral("P2");
    case EscopoPlano::Ambos:
        break;
    }
    return QStringLiteral("P");
}

// Any other code, including "LC", "1AA", "1AB" and "3A", counts the whole Bible.
int CapitulosDoTipo(const QString& tipo)
{
    if (tipo == QLatin1String("P1")) return 929;
    if (tipo == QLatin1String("P2")) return 260;
    return 1189;
}

QString TextoLeitura(const QList<CapituloPlano>& capitulos)
{
    // Each chapter becomes livro, '@', number, '#', so [{GN,1},{GN,2}] gives "GN@1#GN@2#" and an
    // empty list gives an empty string.
    QString t;
    for (const CapituloPlano& c : capitulos)
        t += c.livro + QLatin1Char('@') + QString::number(c.capitulo) + QLatin1Char('#');
    return t;
}

QList<CapituloPlano> SeparaLeitura(const QString& texto)
{
    QList<CapituloPlano> r;
    // i marks the start of the next entry. Each pass reads the book before '@' and the number up
    // to '#' or the end, then moves past that '#'. Tracing "GN@1#GN@x#EX@2": GN 1 is kept, "x"
    // fails toInt and is dropped, and the final EX@2 without '#' is still kept.
    qsizetype i = 0;
    while (i < texto.size()) {
        const qsizetype arroba = texto.indexOf(QLatin1Char('@'), i);
        // With no further '@' there are no more entries, and any trailing text is ignored.
        if (arroba < 0) break;
        qsizetype cerquilha = texto.indexOf(QLatin1Char('#'), arroba + 1);
        if (cerquilha < 0) cerquilha = texto.size();
        bool ok = false;
        const int capitulo = texto.mid(arroba + 1, cerquilha - arroba - 1).trimmed().toInt(&ok);
        const QString livro = texto.mid(i, arroba - i).trimmed();
        // A bad or non-positive number or an empty book drops only that entry; the rest of the
        // text is still read.
        if (ok && capitulo > 0 && !livro.isEmpty()) r.append({livro, capitulo});
        i = cerquilha + 1;
    }
    return r;
}

int DiasDoPeriodo(int tempo, Medida m)
{
    // A zero or negative tempo yields no days, which DistribuiCapitulos then refuses as a period
    // without reading days.
    if (tempo <= 0) return 0;
    switch (m) {
    case Medida::Dias:
        return tempo;
    case Medida::Semanas:
        return tempo * 7;
    case Medida::Meses:
        // Months count as 30 days whatever the calendar, so 2 Meses gives 60 days.
        return tempo * 30;
    }
    return 0;
}

// Sunday has dayOfWeek 7, and 7 % 7 = 0 gives '1'; Saturday's 6 gives '7'.
QChar DigitoDiaSemana(const QDate& data)
{
    // Qt counts Monday 1 .. Sunday 7; the plans count Sunday 1 .. Saturday 7.
    return QLatin1Char(char('1' + data.dayOfWeek() % 7));
}

// Steps through every calendar day of the period, so the cost grows with dias; a dias of zero or
// less counts nothing.
int DiasDeLeitura(const QDate& inicio, int dias, const QString& diasSemana)
{
    int n = 0;
    for (int i = 0; i < dias; ++i)
        if (diasSemana.contains(DigitoDiaSemana(inicio.addDays(i)))) ++n;
    return n;
}

Resultado<QList<DiaPlano>> DistribuiCapitulos(const QList<CapituloPlano>& capitulos, const QDate& inicio,
                                              int dias, const QString& diasSemana)
{
    if (!inicio.isValid()) return Falha(QStringLiteral("Data de início inválida."));
    // d is both the divisor below and the number of result rows, so zero must be refused before
    // the division.
    const int d = DiasDeLeitura(inicio, dias, diasSemana);
    if (d <= 0)
        return Falha(
            QStringLiteral("O período escolhido não tem nenhum dia da semana marcado para a leitura."));
    const int c = int(capitulos.size());
    // Each reading day gets q chapters and the first r one more: 10 chapters over 4 reading days
    // gives q = 2, r = 2, hence 3, 3, 2, 2.
    const int q = c / d;
    const int r = c % d;
    QList<DiaPlano> plano;
    plano.reserve(d);
    int posicao = 0; // chapters taken so far
    // Walks calendar days from inicio until every chapter is placed, skipping unmarked weekdays.
    // With fewer chapters than reading days, q = 0 and only the first c reading days get one
    // chapter each, so the plan has fewer rows than reading days. With no chapters the result is
    // empty.
    for (QDate data = inicio; posicao < c; data = data.addDays(1)) {
        if (!diasSemana.contains(DigitoDiaSemana(data))) continue;
        // The first r reading days take q + 1 chapters.
        int leva = q;
        // Asks whether this day's q + 1 chapters still end within the r·(q + 1) chapters of the
        // longer days. With q = 2 and r = 2 it holds at posicao 0 and 3 (6 ≥ 3, 6 ≥ 6) but not at
        // 6. The 64-bit product keeps it from overflowing int.
        if (qint64(q + 1) * r >= posicao + q + 1) ++leva;
        leva = qMin(leva, c - posicao);
        plano.append({data, TextoLeitura(capitulos.mid(posicao, leva))});
        posicao += leva;
    }
    return plano;
}

// ---------------------------------------------------------------------------------------
// The alternating schedule.

namespace {

using Faixa = std::pair<int, int>; // first and last day, inclusive

// Bounds are inclusive, so {52, 53} covers both days; an empty list matches nothing.
bool NasFaixas(int dia, std::initializer_list<Faixa> faixas)
{
    for (const Faixa& f : faixas)
        if (dia >= f.first && dia <= f.second) return true;
    return false;
}

// Old Testament steps for schedule day dia, 1 to 365: listed days take 1, 3, 4 or 5 steps and
// every other day takes 2. The lists are checked in order, so the first list holding a day decides
// its count.
int CapitulosAntigoNoDia(int dia)
{
    if (NasFaixas(dia, {{12, 12},
                        {52, 53},
                        {59, 59},
                        {64, 64},
                        {69, 69},
                        {95, 95},
                        {113, 113},
                        {129, 129},
                        {146, 146},
                        {148, 148},
                        {150, 150},
                        {154, 154},
                        {170, 170},
                        {175, 175},
                        {216, 216},
                        {313, 313},
                        {354, 355},
                        {358, 361},
                        {365, 365}}))
        return 1;
    if (NasFaixas(dia, {{3, 3},
                        {92, 92},
                        {236, 237},
                        {256, 257},
                        {259, 259},
                        {263, 263},
                        {345, 346},
                        {348, 353},
                        {357, 357}}))
        return 3;
    if (NasFaixas(dia, {{120, 120}, {356, 356}, {362, 362}})) return 4;
    if (NasFaixas(dia, {{363, 364}})) return 5;
    return 2;
}

// Uses the same scheme for the New Testament track: listed days take 3 or 2 chapters, and all
// others take 1.
int CapitulosNovoNoDia(int dia)
{
    if (NasFaixas(dia, {{146, 146},
                        {152, 152},
                        {168, 168},
                        {176, 176},
                        {178, 178},
                        {181, 181},
                        {183, 183},
                        {329, 329},
                        {335, 335},
                        {345, 345},
                        {350, 350},
                        {358, 358},
                        {360, 360},
                        {363, 363},
                        {365, 365}}))
        return 3;
    if (NasFaixas(dia, {{1, 2},     {4, 6},     {9, 10},    {12, 12},   {62, 62},   {73, 73},   {82, 83},
                        {88, 88},   {100, 100}, {104, 114}, {116, 116}, {125, 127}, {129, 129}, {133, 144},
                        {147, 151}, {154, 158}, {163, 164}, {166, 167}, {169, 170}, {175, 175}, {177, 177},
                        {179, 180}, {182, 182}, {184, 185}, {187, 189}, {192, 193}, {195, 195}, {245, 245},
                        {256, 256}, {265, 266}, {271, 271}, {283, 283}, {287, 297}, {299, 299}, {308, 310},
                        {312, 312}, {316, 327}, {330, 334}, {337, 341}, {346, 346}, {348, 349}, {351, 352},
                        {357, 357}, {359, 359}, {361, 362}, {364, 364}}))
        return 2;
    return 1;
}

// The chapter of Psalms or Proverbs of a day.
CapituloPlano SalmoOuProverbioDoDia(int dia)
{
    const QString sl = QStringLiteral("SL");
    const QString pv = QStringLiteral("PV");
    // Traced: days 1–119 give SL 1–119, day 120 repeats SL 119, days 152–182 give PV 1–31, and
    // days 183–301 restart at SL 1. Days 301, 302 and 303 all give SL 119, day 334 gives SL 150,
    // and days 335–365 give PV 1–31.
    if (dia <= 119) return {sl, dia};
    if (dia <= 151) return {sl, dia - 1};
    if (dia <= 182) return {pv, dia - 151};
    if (dia <= 301) return {sl, dia - 182};
    if (dia <= 302) return {sl, 119};
    if (dia <= 334) return {sl, dia - 184};
    return {pv, dia - 334};
}

// The Old Testament track without Psalms and Proverbs, one entry per step of the schedule.
// The books the schedule gives a single day are one step with all their chapters.
QList<QList<CapituloPlano>> PassosAntigo()
{
    // A book listed here is one step holding all its chapters, so a single unit of the day's Old
    // Testament count reads the whole book. Every other book gives one step per chapter.
    static const QStringList livroInteiro = {QStringLiteral("JN"), QStringLiteral("NA"),
                                             QStringLiteral("HC"), QStringLiteral("SF"),
                                             QStringLiteral("AG"), QStringLiteral("ML")};
    // The schedule reads Jó before Eclesiastes, as the canon does; Psalms and Proverbs have
    // their own track.
    QList<QList<CapituloPlano>> passos;
    // Walks TabelaLivros in its order, keeping testamento 1 only; chapter counts come from the
    // table, not from the Bible text in the database.
    for (const Livro& l : TabelaLivros) {
        if (l.testamento != 1) continue;
        const QString sigla = SiglaLivro(l);
        if (sigla == QLatin1String("SL") || sigla == QLatin1String("PV")) continue;
        if (livroInteiro.contains(sigla)) {
            QList<CapituloPlano> livro;
            for (int c = 1; c <= l.capitulos; ++c)
                livro.append({sigla, c});
            passos.append(livro);
            continue;
        }
        for (int c = 1; c <= l.capitulos; ++c)
            passos.append({{sigla, c}});
    }
    return passos;
}

QList<CapituloPlano> SequenciaNovo()
{
    QList<CapituloPlano> r;
    // Two passes over the testamento 2 books give the New Testament twice in a row, and the
    // schedule's daily counts draw from this doubled list.
    for (int passada = 0; passada < 2; ++passada)
        for (const Livro& l : TabelaLivros)
            if (l.testamento == 2)
                for (int c = 1; c <= l.capitulos; ++c)
                    r.append({SiglaLivro(l), c});
    return r;
}

QStringList MontaEsquemaAlternado()
{
    const QList<QList<CapituloPlano>> antigo = PassosAntigo();
    const QList<CapituloPlano> novo = SequenciaNovo();
    QStringList dias;
    qsizetype a = 0, n = 0;
    // a and n are cursors into the two tracks. Each day takes as many entries as its count allows,
    // stopping early once a track runs out. Every day gets exactly one Psalm or Proverb chapter
    // between the two parts.
    for (int dia = 1; dia <= 365; ++dia) {
        QList<CapituloPlano> leitura;
        for (int i = 0; i < CapitulosAntigoNoDia(dia) && a < antigo.size(); ++i)
            leitura += antigo.at(a++);
        leitura.append(SalmoOuProverbioDoDia(dia));
        for (int i = 0; i < CapitulosNovoNoDia(dia) && n < novo.size(); ++i)
            leitura.append(novo.at(n++));
        dias << TextoLeitura(leitura);
    }
    return dias;
}

} // namespace

const QStringList& EsquemaAlternado()
{
    // Built on the first call and kept afterwards; C++ runs this initialisation once even with
    // concurrent first callers.
    static const QStringList esquema = MontaEsquemaAlternado();
    return esquema;
}

// There is no weekday filter: schedule day i falls on inicio + i, so the rows cover consecutive
// calendar days. inicio is not checked here; GeraPlano checks it before calling.
QList<DiaPlano> PlanoAlternado(const QDate& inicio)
{
    QList<DiaPlano> r;
    const QStringList& esquema = EsquemaAlternado();
    r.reserve(esquema.size());
    for (int i = 0; i < esquema.size(); ++i)
        r.append({inicio.addDays(i), esquema.at(i)});
    return r;
}

Resultado<QList<CapituloPlano>> CapitulosDaBiblia(EscopoPlano escopo, const QString& conexao)
{
    // Chapter numbers come from the text on conexao, not from TabelaLivros, and the first book
    // whose chapters cannot be read fails the whole call.
    const std::unique_ptr<TextoBiblia> texto = TextoBibliaDaConexao(conexao);
    QList<CapituloPlano> r;
    r.reserve(1189);
    for (const Livro& l : TabelaLivros) {
        if ((escopo == EscopoPlano::Antigo && l.testamento != 1) ||
            (escopo == EscopoPlano::Novo && l.testamento != 2))
            continue;
        const QString sigla = SiglaLivro(l);
        const Resultado<QList<CapituloDoLivro>> capitulos = texto->capitulosDoLivro(sigla);
        if (!capitulos) return capitulos.falha();
        for (const CapituloDoLivro& c : *capitulos)
            r.append({sigla, c.capitulo});
    }
    return r;
}

// ---------------------------------------------------------------------------------------

NovoPlano PlanoPadrao(TipoPlano tipo)
{
    // tempo and medida here are only header values for Tempo Previsto; the length of 1AB and 3A is
    // fixed in GeraPlano. LC gets tempo 0, so it shows "-".
    switch (tipo) {
    case TipoPlano::PorCapitulo:
        return {QStringLiteral("Leitura Por Capítulo"), 0, QString(), QStringLiteral("LC")};
    case TipoPlano::UmAnoAlternada:
        return {QStringLiteral("Leitura em Um Ano (Ordem Alternada)"), 1, QStringLiteral("Ano"),
                QStringLiteral("1AA")};
    case TipoPlano::UmAnoBiblica:
        return {QStringLiteral("Leitura em Um Ano (Ordem Bíblica)"), 1, QStringLiteral("Ano"),
                QStringLiteral("1AB")};
    case TipoPlano::TresAnos:
        return {QStringLiteral("Leitura em Três Anos (Ordem Bíblica)"), 3, QStringLiteral("Anos"),
                QStringLiteral("3A")};
    case TipoPlano::Personalizado:
        break;
    }
    // Personalizado falls back to both testaments over 1189 days: "Leitura Antigo e Novo
    // Testamentos em 1189 Dia(s)", tempo 1189, medida "Dia(s)", tipo "P".
    return PlanoPersonalizado(EscopoPlano::Ambos, 1189, Medida::Dias);
}

NovoPlano PlanoPersonalizado(EscopoPlano escopo, int tempo, Medida medida)
{
    const QString unidade = TextoMedida(medida);
    // PlanoPersonalizado(Novo, 3, Meses) gives "Leitura Novo Testamento em 3 Mes(es)", tempo 3,
    // medida "Mes(es)", tipo "P2".
    return {QStringLiteral("Leitura ") + TextoEscopo(escopo) + QStringLiteral(" em ") +
                QString::number(tempo) + QLatin1Char(' ') + unidade,
            tempo, unidade, CodigoPersonalizado(escopo)};
}

static std::optional<Medida> MedidaDoTexto(const QString& texto)
{
    // Reverses TextoMedida by comparing against each unit's text; any other text gives no value.
    for (Medida m : {Medida::Dias, Medida::Semanas, Medida::Meses})
        if (TextoMedida(m) == texto) return m;
    return std::nullopt;
}

Resultado<LinhasPlano> GeraPlano(const NovoPlano& plano, const QDate& inicio, const QString& diasSemana,
                                 const QString& conexao)
{
    LinhasPlano linhas;
    const QString& tipo = plano.tipo;
    // 1AA needs no database read, because its schedule comes from TabelaLivros alone; diasSemana
    // and conexao are ignored.
    if (tipo == QLatin1String("1AA")) {
        if (!inicio.isValid()) return Falha(QStringLiteral("Data de início inválida."));
        linhas.dias = PlanoAlternado(inicio);
        return linhas;
    }
    // Every tipo except P1 and P2 reads both testaments, and the chapters are loaded before the
    // tipo is validated, so an unknown tipo fails only after that load.
    EscopoPlano escopo = EscopoPlano::Ambos;
    if (tipo == QLatin1String("P1")) escopo = EscopoPlano::Antigo;
    if (tipo == QLatin1String("P2")) escopo = EscopoPlano::Novo;
    Resultado<QList<CapituloPlano>> capitulos = CapitulosDaBiblia(escopo, conexao);
    if (!capitulos) return capitulos.falha();
    if (capitulos->isEmpty()) return Falha(QStringLiteral("O banco de dados não tem o texto da Bíblia."));

    Resultado<QList<DiaPlano>> dias;
    // LC has no dates: the chapters themselves are the rows, and inicio is not checked.
    if (tipo == QLatin1String("LC")) {
        linhas.capitulos = std::move(*capitulos);
        return linhas;
    } else if (tipo == QLatin1String("1AB")) {
        // 1AB and 3A read on every weekday through DistribuiCapitulos' default diasSemana, over
        // 365 and 1095 days.
        dias = DistribuiCapitulos(*capitulos, inicio, 365);
    } else if (tipo == QLatin1String("3A")) {
        dias = DistribuiCapitulos(*capitulos, inicio, 1095);
    } else if (tipo == QLatin1String("P") || tipo == QLatin1String("P1") || tipo == QLatin1String("P2")) {
        const std::optional<Medida> medida = MedidaDoTexto(plano.medida);
        if (!medida) return Falha(QStringLiteral("Unidade de tempo desconhecida: ") + plano.medida);
        // The limit comes from the scope taken from the tipo and the unit taken from medida; P2 in
        // Semanas accepts 1 to 37.
        if (plano.tempo <= 0 || plano.tempo > TempoMaximo(escopo, *medida))
            return Falha(QStringLiteral("Tempo fora dos limites do plano."));
        dias = DistribuiCapitulos(*capitulos, inicio, DiasDoPeriodo(plano.tempo, *medida), diasSemana);
    } else {
        return Falha(QStringLiteral("Tipo de plano desconhecido: ") + tipo);
    }
    if (!dias) return dias.falha();
    linhas.dias = std::move(*dias);
    return linhas;
}

Resultado<int> GravaPlano(const NovoPlano& plano, const LinhasPlano& linhas, int usuario,
                          const ProgressoPlano& progresso, const QString& conexao)
{
    // Every early return below happens before t.confirma(), so a failure leaves the transaction
    // unconfirmed.
    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());
    // The plan counter is numbered on the program's connection, where the plans live.
    const Resultado<qint64> numero = ProximoCodigo(QStringLiteral("planosLeitura"), usuario, true);
    if (!numero) return numero.falha();
    const int n = int(*numero);
    const Resultado<> cab = ExecutaSQL(
        QStringLiteral("insert into planosLeitura (codigo, descricao, tempo, medida, tipo, usuario) "
                       "values (?, ?, ?, ?, ?, ?)"),
        {n, plano.descricao, plano.tempo, plano.medida, plano.tipo, usuario}, conexao);
    if (!cab) return cab.falha();

    // GeraPlano fills either capitulos or dias. A non-empty capitulos sends rows to
    // leituraCapitulo, and otherwise they go to leitura.
    const bool porCapitulo = !linhas.capitulos.isEmpty();
    QSqlQuery q = CriaQuery(QString(), {}, conexao);
    // One statement is prepared once and re-bound for each row. Placeholders 1 and 2 take book and
    // chapter, or the ISO date and the day's text. Every row starts unread with no reading date.
    const bool preparada = q.prepare(
        porCapitulo ? QStringLiteral("insert into leituraCapitulo (codigoPlano, livro, capitulo, lido, "
                                     "dataLeitura, usuario) values (?, ?, ?, 0, null, ?)")
                    : QStringLiteral("insert into leitura (codigoPlano, dataPrevista, dataLeitura, lido, "
                                     "leitura, usuario) values (?, ?, null, 0, ?, ?)"));
    if (!preparada) return Falha(TextoErroSQL(q));
    const int total = linhas.total();
    int feitos = 0;
    auto grava = [&](const QVariant& a, const QVariant& b) -> Resultado<> {
        q.bindValue(0, n);
        q.bindValue(1, a);
        q.bindValue(2, b);
        q.bindValue(3, usuario);
        if (!q.exec()) return Falha(TextoErroSQL(q));
        ++feitos;
        // Progress is reported every 64 rows and on the last: 365 rows report at 64, 128, 192,
        // 256, 320 and 365.
        if (progresso && (feitos % 64 == 0 || feitos == total)) progresso(feitos, total);
        return {};
    };
    for (const CapituloPlano& c : linhas.capitulos)
        if (const Resultado<> r = grava(c.livro, c.capitulo); !r) return r.falha();
    for (const DiaPlano& d : linhas.dias)
        if (const Resultado<> r = grava(d.data.toString(Qt::ISODate), d.leitura); !r) return r.falha();
    // The number is returned only after the commit succeeds.
    const Resultado<> fim = t.confirma();
    if (!fim) return fim.falha();
    return n;
}

QString ResumoPlano::tempoPrevisto() const
{
    // A 3A plan shows "3 Anos"; tempo 0, as in LC, shows "-".
    if (tempo == 0) return QStringLiteral("-");
    return QString::number(tempo) + QLatin1Char(' ') + medida;
}

Resultado<int> ContaPlanos(int usuario, const QString& conexao)
{
    const Resultado<qint64> n = PegaInteiroSQL(
        QStringLiteral("select count(*) as ct from planosLeitura where usuario = ?"), {usuario}, conexao);
    if (!n) return n.falha();
    return int(*n);
}

// Columns 0 to 4 must match the select lists of PlanosDoUsuario and PlanoDoUsuario: codigo,
// descricao, tempo, medida, tipo.
static ResumoPlano LeResumo(const QSqlQuery& q)
{
    return {q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString(),
            q.value(4).toString()};
}

Resultado<QList<ResumoPlano>> PlanosDoUsuario(int usuario, const QString& conexao)
{
    Resultado<QSqlQuery> q = AbreConsulta(
        QStringLiteral("select codigo, descricao, tempo, medida, tipo from planosLeitura where usuario = ? "
                       "order by codigo"),
        {usuario}, conexao);
    if (!q) return q.falha();
    QList<ResumoPlano> r;
    while (q->next())
        r.append(LeResumo(*q));
    return r;
}

Resultado<std::optional<ResumoPlano>> PlanoDoUsuario(int codigo, int usuario, const QString& conexao)
{
    Resultado<QSqlQuery> q = AbreConsulta(QStringLiteral("select codigo, descricao, tempo, medida, tipo from "
                                                         "planosLeitura where codigo = ? and usuario = ?"),
                                          {codigo, usuario}, conexao);
    if (!q) return q.falha();
    // No row, whether the code does not exist or belongs to another user, gives an empty optional
    // rather than a failure.
    if (!q->next()) return std::optional<ResumoPlano>();
    return std::optional<ResumoPlano>(LeResumo(*q));
}

Resultado<> ExcluiPlanos(const QList<int>& codigos, int usuario, const QString& conexao)
{
    // An empty list succeeds without touching the database and never builds an empty "in ()".
    if (codigos.isEmpty()) return {};
    // One "?" per plan number: only the count shapes the statement.
    QStringList marcas;
    QVariantList valores;
    for (int c : codigos) {
        marcas << QStringLiteral("?");
        valores << c;
    }
    valores << usuario;
    // For three codes lista is "?,?,?" and valores holds those codes then usuario, so the same
    // values fit all three statements.
    const QString lista = marcas.join(QLatin1Char(','));
    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());
    // Deletes the headers and the rows of both row tables; a failing statement returns before
    // confirma, leaving the transaction unconfirmed.
    for (const char* sql : {"delete from planosLeitura where codigo in (%1) and usuario = ?",
                            "delete from leitura where codigoPlano in (%1) and usuario = ?",
                            "delete from leituraCapitulo where codigoPlano in (%1) and usuario = ?"}) {
        const Resultado<> r = ExecutaSQL(QString::fromLatin1(sql).arg(lista), valores, conexao);
        if (!r) return r;
    }
    return t.confirma();
}
