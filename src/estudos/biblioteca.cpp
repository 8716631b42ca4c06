/*
 * Fills the library window's lists from the biblioteca table and formats its small values: the
 * distinct non-empty values of one column for one user, the two fixed origins added to that list,
 * a rating limited to 0 to 5 with its star text, and the two file dialog filters.
 */
#include "estudos/biblioteca.h"

#include <QSqlQuery>

Resultado<QStringList> ValoresBiblioteca(ListaBiblioteca lista, int usuario, const QString& conexao)
{
    // The column comes from this fixed list, never from typed text.
    QString coluna;
    switch (lista) {
    case ListaBiblioteca::Autor:
        coluna = QStringLiteral("autor");
        break;
    case ListaBiblioteca::Categoria:
        coluna = QStringLiteral("categoria");
        break;
    case ListaBiblioteca::Editora:
        coluna = QStringLiteral("editora");
        break;
    case ListaBiblioteca::Origem:
        coluna = QStringLiteral("origem");
        break;
    }
    // %1 is always one of the four fixed column names, while the user number stays a bound value.
    // An empty column fails "<> ''", and a NULL one is dropped as well, because a comparison with
    // NULL is never true.
    QSqlQuery q = CriaQuery(
        QStringLiteral("select distinct %1 from biblioteca where %1 <> '' and usuario = ? order by %1")
            .arg(coluna),
        {usuario}, conexao);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    QStringList valores;
    while (q.next())
        valores << q.value(0).toString();
    return valores;
}

QStringList CompletaOrigens(QStringList origens)
{
    // Only missing defaults are appended, so a "Nacional" the user already has keeps its own place
    // in the sorted list.
    for (const QString& padrao : {QStringLiteral("Nacional"), QStringLiteral("Internacional")})
        if (!origens.contains(padrao)) origens << padrao;
    return origens;
}

int ClassificacaoValida(const QVariant& valor)
{
    bool ok = false;
    const int n = valor.toInt(&ok);
    // Text that is not a number, or a number outside 0 to 5, gives 0. For example "3" gives 3 and
    // "7" gives 0.
    return ok && n >= 0 && n <= 5 ? n : 0;
}

QString EstrelasClassificacao(int estrelas)
{
    // Out-of-range counts are clamped first. For example 3 gives three filled stars then two empty
    // ones, and -2 gives five empty stars.
    estrelas = qBound(0, estrelas, 5);
    return QString(estrelas, QChar(0x2605)) + QString(5 - estrelas, QChar(0x2606));
}

QString FiltroArquivoLeitura()
{
    return QStringLiteral("Arquivos de Texto (*.pdf *.doc *.docx *.rtf *.txt)");
}

QString FiltroImagemCapa()
{
    return QStringLiteral("Arquivos de Imagem (*.png *.gif *.jpg *.jpeg *.bmp *.ico *.emf *.wmf)");
}
