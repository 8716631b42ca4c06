#pragma once

#include "banco/sql.h"

#include <QRect>
#include <optional>

// Where each user left each window (table formSize, keyed by the window's object name).
struct GeometriaJanela
{
    QRect retangulo; // position and size of the frame (the place it returns to when maximised)
    bool maximizada = false;
};

// nullopt when the user never closed that window.
Resultado<std::optional<GeometriaJanela>> LeGeometriaJanela(const QString& janela, int usuario,
                                                            const QString& conexao = cnxBiblia);
// One transaction: the row is updated, or inserted the first time.
Resultado<> GravaGeometriaJanela(const QString& janela, int usuario, const GeometriaJanela& geometria,
                                 const QString& conexao = cnxBiblia);
