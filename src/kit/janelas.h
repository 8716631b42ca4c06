#pragma once

#include "banco/sql.h"

#include <QPixmap>
#include <QPoint>
#include <QString>

class QMainWindow;
class QWidget;

// The main window (the top-level widget named "frmPrincipal"); nullptr when there is none.
QMainWindow* JanelaPrincipal();

// The picture of one of the main window's hidden pictures ("Fundo", "imgBottomEsquerda"...):
// a QLabel with that object name holding a pixmap, or a QPixmap property of that name.
// Null when the main window or the picture is missing.
QPixmap ImagemJanelaPrincipal(const QString& nome);

// Gives a panel a tiled wallpaper; a null picture leaves the panel as it is.
void AplicaPapelParede(QWidget* painel, const QPixmap& fundo);

// A hint "short|long": the short part becomes the tooltip, the long part the status-bar text.
// Without "|" both get the whole text.
void AplicaHint(QWidget* controle, const QString& hint);

// Position and size of a window per user (table formSize, keyed by the window's objectName).
// A window shown inside an MDI area is placed through its sub-window frame.
Resultado<> RestauraTamanhoJanela(QWidget* janela, int usuario);
Resultado<> SalvaTamanhoJanela(QWidget* janela, int usuario);
// The same for the logged-in user.
Resultado<> RestauraTamanhoJanela(QWidget* janela);
Resultado<> SalvaTamanhoJanela(QWidget* janela);

// Where a window without a stored position goes: centred horizontally over the main window
// (beside the Bible panel when it is visible: larguraPainel >= 0), 12 pixels below its top.
QPoint PosicaoCentralizada(int larguraPrincipal, int topoPrincipal, int larguraJanela, int larguraPainel,
                           int larguraSplitter);

// The pointer of the whole program: ligado with tipo 0 hourglass, 1 hand, 2 arrow with
// hourglass (other kinds change nothing); desligado back to the normal pointer.
void MudaCursor(bool ligado, int tipo = 0);
