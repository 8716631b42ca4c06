#pragma once

#include "base/resultado.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// Every file the program writes whole (settings, layouts, logs, exports, reports) goes through
// here. The content goes to a temporary file beside the target; each write, the final flush
// and the rename are checked, and on any failure the temporary file is dropped: the old file
// stays as it was and the caller gets the reason. QSaveFile::commit() alone misses a failed
// final flush (a full disk then leaves an empty file that "saved").
//
// A new file is readable by its owner only; an existing one keeps its permissions.
class GravacaoArquivo
{
public:
    explicit GravacaoArquivo(const QString& arquivo);
    ~GravacaoArquivo(); // cancels when conclui() was not reached
    GravacaoArquivo(const GravacaoArquivo&) = delete;
    GravacaoArquivo& operator=(const GravacaoArquivo&) = delete;

    Resultado<> abre();
    Resultado<> escreve(const QByteArray& dados);
    // Flushes, syncs and replaces the old file.
    Resultado<> conclui();
    void cancela();

    // Once a write failed the later ones are ignored; conclui() then reports the first error.
    const QString& erro() const { return m_erro; }

private:
    Resultado<> falhou(const QString& motivo);

    QString m_arquivo;
    QSaveFile m_arquivoTemporario;
    QString m_erro;
    bool m_aberto = false;
};

Resultado<> GravaArquivoInteiro(const QString& arquivo, const QByteArray& dados);
