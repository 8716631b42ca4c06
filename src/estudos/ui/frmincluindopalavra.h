#pragma once

#include "banco/sql.h"
#include "kit/frmbasemodal.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;

// "Nova Palavra" / "Editar Palavra": one word of the dictionary and its meaning. "&OK" checks
// what was typed and then stores it through the caller's routine; the dialog closes only when
// that worked, so nothing typed is lost to a refusal or a database error.
class TfrmIncluindoPalavra : public TfrmBaseModal
{
    Q_OBJECT
public:
    using Gravacao = std::function<Resultado<>(const QString& palavra, const QString& significado)>;

    explicit TfrmIncluindoPalavra(QWidget* parent = nullptr);

    // Editing: caption and heading "Editar Palavra", the word shown and locked.
    void defineEdicao(const QString& palavra, const QString& significado);
    void defineGravacao(Gravacao gravacao) { m_gravacao = std::move(gravacao); }

    bool editando() const { return m_editando; }
    QString palavra() const;
    QString significado() const;

    QLineEdit* edtPalavra() const { return m_edtPalavra; }
    QPlainTextEdit* mmSignificado() const { return m_mmSignificado; }
    QPushButton* btnOK() const { return m_btnOK; }

public slots:
    // "&OK"
    void Confirma();

private:
    bool recusa(const QString& texto, QWidget* foco);

    QLineEdit* m_edtPalavra = nullptr;
    QPlainTextEdit* m_mmSignificado = nullptr;
    QPushButton* m_btnOK = nullptr;
    Gravacao m_gravacao;
    bool m_editando = false;
};
