#pragma once

#include <QUrl>

// Opens a web page or a mail address with the desktop's program. Where none answers (no
// browser or mail program installed), says so and shows the address to copy, instead of
// failing without a word. Returns whether the address was handed to a program.
bool AbreEnderecoOuAvisa(const QUrl& endereco);

// The text shown when nothing could open the address.
QString TextoSemProgramaExterno(const QUrl& endereco);

namespace RoteiroDialogos {
// Script mode: AbreExterno answers as if no program were installed (until Limpa).
void SemProgramaExterno(bool sem);
} // namespace RoteiroDialogos
