#include "base/estado.h"

#include "base/sistema.h"


EstadoPrograma& Estado()
{
    static EstadoPrograma estado;
    return estado;
}

AvisosEstado* Avisos()
{
    static AvisosEstado avisos;
    return &avisos;
}

QStringList LinhasDaFonte(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList linhas = t.split(QLatin1Char('\n'));
    while (!linhas.isEmpty() && linhas.constLast().isEmpty())
        linhas.removeLast();
    return linhas;
}
