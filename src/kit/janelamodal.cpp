/*
 * Keeps one script state for the whole process. While it is off, ExecutaJanela just runs the
 * dialog's own modal loop. While it is on, each call records the window's objectName and hands the
 * window to the next queued function, whose return value becomes the dialog result.
 */
#include "kit/janelamodal.h"

#include <QDialog>
#include <QQueue>

namespace {
struct Estado
{
    bool ativo = false;
    QQueue<RoteiroJanelas::Roteiro> fila;
    QStringList mostradas;
};

Estado& estado()
{
    static Estado e;
    return e;
}
} // namespace

int ExecutaJanela(QDialog& janela)
{
    Estado& e = estado();
    if (!e.ativo) return janela.exec();
    e.mostradas << janela.objectName();
    // The window is recorded before this check, so Mostradas also lists windows that found the
    // queue empty and answered Rejected.
    if (e.fila.isEmpty()) return QDialog::Rejected;
    const RoteiroJanelas::Roteiro roteiro = e.fila.dequeue();
    return roteiro(janela);
}

void RoteiroJanelas::Ativa()
{
    estado().ativo = true;
}
void RoteiroJanelas::Desativa()
{
    estado().ativo = false;
}
bool RoteiroJanelas::Ativo()
{
    return estado().ativo;
}
void RoteiroJanelas::Limpa()
{
    estado().fila.clear();
    estado().mostradas.clear();
}
void RoteiroJanelas::Enfileira(Roteiro roteiro)
{
    estado().fila.enqueue(std::move(roteiro));
}
QStringList RoteiroJanelas::Mostradas()
{
    return estado().mostradas;
}
int RoteiroJanelas::Pendentes()
{
    return int(estado().fila.size());
}
