#pragma once

#include "kit/caixadata.h"

#include <QMargins>
#include <QString>
#include <Qt>
#include <initializer_list>

class QGridLayout;
class QLineEdit;
class QWidget;
class TfrmBaseCadastro;

// The pieces a record window's form is built from, so that every record window has the same
// code field, date boxes and captions-over-fields grid.

// Margins of a form that fills the window, and of one on the record page of a tree window.
inline const QMargins kMargensCadastro(12, 10, 12, 10);
inline const QMargins kMargensPaginaCadastro(4, 8, 4, 4);
// Width of a form's date box.
inline constexpr int kLarguraData = 120;

// The record's code "edtCodigo": read-only, right-aligned, 90 wide. Its trailing button
// "acIrPara" (hint "Ir Para") runs the window's "Ir Para". A hint, when given, is the field's.
QLineEdit* CampoCodigo(TfrmBaseCadastro* janela, QWidget* pai, const QString& dica = {});

// A text box named nome, with its hint when one is given.
QLineEdit* CampoTexto(QWidget* pai, const char* nome, const QString& dica = {});

// A date box that may be empty (NULL), with its calendar; largura 0 leaves its width free.
CaixaData* CaixaDataVazia(QWidget* pai, const char* nome, const QString& dica = {}, int largura = 0);

// A form's grid on pai: these margins, 8 between columns and 4 between rows.
QGridLayout* GradeCadastro(QWidget* pai, const QMargins& margens);

// A field of a form's grid, under its caption.
struct CampoGrade
{
    QString rotulo;
    QWidget* campo = nullptr;
    int coluna = 0;
    int colunas = 1;
    Qt::Alignment alinhamento = {}; // the field's, in its cell
};

// A row of fields side by side: their captions in row `linha` of the grid, each the buddy of its
// field (an "&" in it focuses the field), and the fields in the row below. The grid must already
// be on its widget (the captions' parent).
void PoeCampos(QGridLayout* grade, int linha, std::initializer_list<CampoGrade> campos);
