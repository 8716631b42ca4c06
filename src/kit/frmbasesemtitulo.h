#pragma once

#include "kit/frmbasedocumento.h"

// Child document of the main window without a title band.
class TfrmBaseSemTitulo : public TfrmBaseDocumento
{
    Q_OBJECT
public:
    explicit TfrmBaseSemTitulo(QWidget* parent = nullptr);
};
