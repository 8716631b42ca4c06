#pragma once

#include <QList>
#include <QString>

// The help pages: HTML files in the "ajuda" folder beside the program, one per window. A window
// names its page by its help context number or by its help keyword; an unknown one, or a page
// whose file is missing, opens the index.

struct PaginaAjuda
{
    int contexto;    // 0: the window has no context number
    QString palavra; // help keyword; empty: none
    QString arquivo; // file name inside the help folder
};

inline const QString IndiceAjuda = QStringLiteral("index.html");

const QList<PaginaAjuda>& PaginasAjuda();

// The file name of the page of a context number or keyword (the index when unknown).
QString ArquivoAjuda(int contexto);
QString ArquivoAjuda(const QString& palavra);

// The page's full path inside pasta (trailing "/"), falling back to the index when the page's
// file does not exist.
QString CaminhoAjuda(const QString& pasta, int contexto);
QString CaminhoAjuda(const QString& pasta, const QString& palavra);
