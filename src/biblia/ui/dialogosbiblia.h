#pragma once

#include <QDialog>
#include <functional>

// The Bible windows' own modal dialogs (annotation, favourites) run through here. Tests put
// in a runner that fills and answers the dialog without showing it.
using ExecutorDialogo = std::function<int(QDialog*)>;

int ExecutaDialogo(QDialog* dialogo);
// An empty runner restores the normal exec().
void DefineExecutorDialogo(ExecutorDialogo executor);
