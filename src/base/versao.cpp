#include "base/versao.h"

// BT_VERSAO and BT_BUILD come from the top CMakeLists (project VERSION), for this file only.
QString VersaoPrograma()
{
    return QStringLiteral(BT_VERSAO);
}

QString BuildPrograma()
{
    return QStringLiteral(BT_BUILD);
}
