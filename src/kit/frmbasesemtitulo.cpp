/*
 * A child document with its top panel hidden: content panel and bottom bar only.
 */
#include "kit/frmbasesemtitulo.h"

TfrmBaseSemTitulo::TfrmBaseSemTitulo(QWidget* parent) : TfrmBaseDocumento(parent)
{
    setObjectName(QStringLiteral("frmBaseSemTitulo"));
    ligaCursorOcupado();
    pnlTopo()->hide();
    desligaCursorOcupado();
}
