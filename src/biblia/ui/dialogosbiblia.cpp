/*
 * Runs a dialog through the installed runner when one is set, else through exec(); a null dialog
 * counts as rejected.
 */
#include "biblia/ui/dialogosbiblia.h"

static ExecutorDialogo& Executor()
{
    static ExecutorDialogo e;
    return e;
}

int ExecutaDialogo(QDialog* dialogo)
{
    if (!dialogo) return QDialog::Rejected;
    if (Executor()) return Executor()(dialogo);
    return dialogo->exec();
}

void DefineExecutorDialogo(ExecutorDialogo executor)
{
    Executor() = std::move(executor);
}
