#pragma once

#include "banco/arvore.h"
#include "kit/frmbasemodal.h"

#include <optional>

class QComboBox;
class QLabel;

// "Incluindo novo cadastro...": where a new row of a tree window goes. The first item is the
// top level ("<" + K + " Raíz>", value 0), then every node of the caller's tree in tree order,
// shown by its path ("A-> B"), with its code as value. K is the kind word of the window:
// "Oração", "Imagem", "Base" or "Plano".
class TfrmIncluindoOracao : public TfrmBaseModal
{
    Q_OBJECT
public:
    TfrmIncluindoOracao(const QString& tipo, const QList<NoArvore>& arvore, QWidget* parent = nullptr);

    QComboBox* cbOracoes() const { return m_cbOracoes; }
    QLabel* lbRaiz() const { return m_lbRaiz; }
    QLabel* lbExplicacao() const { return m_lbExplicacao; }
    QPushButton* btnOK() const { return m_btnOK; }

    // The code of the chosen item (0: the top level).
    qint64 codigoEscolhido() const;

    // "<Oração Raíz>"
    static QString TextoRaiz(const QString& tipo);
    // The explanation above the list, in the feminine for "Oração", "Imagem" and "Base".
    static QString Explicacao(const QString& tipo);

private:
    QLabel* m_lbRaiz = nullptr;
    QLabel* m_lbExplicacao = nullptr;
    QComboBox* m_cbOracoes = nullptr;
    QPushButton* m_btnOK = nullptr;
};

// Shows the chooser (through ExecutaJanela, so tests script it with RoteiroJanelas): the chosen
// parent code, nothing when it was cancelled.
std::optional<qint64> EscolhePaiArvore(QWidget* pai, const QString& tipo, const QList<NoArvore>& arvore);
