#pragma once

#include "apresentacao/datashow.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class RotuloProjecao;
class TSeletorCor;

// "Incluindo Textos": the verses of a new data-show line (book, chapter, verse range) or the
// one verse of a line being changed, with its background colour or picture.
class TfrmIncluindoTexto : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmIncluindoTexto(QWidget* parent = nullptr);

    // Changing a line: its values, one verse (the last-verse list is off).
    void mostraLinha(const LinhaDataShow& linha);
    // The colours the lists already use, offered after the standard ones.
    void defineCoresUsadas(const QList<int>& cores);
    // What was chosen, for LinhasDaEscolha.
    EscolhaVersiculos escolha() const;

private:
    void mudouLivro();
    void mudouCapitulo();
    void mudouVersiculoIn();
    void mudouVersiculoFi();
    void mudouImagem();
    void escolheImagem();

    QStringList m_siglas;
    QComboBox* m_cbLivro;
    QComboBox* m_cbCapitulo;
    QComboBox* m_cbVersiculoIn;
    QComboBox* m_cbVersiculoFi;
    QLabel* m_lbTexto;
    TSeletorCor* m_cbCorTelaCheia;
    QLineEdit* m_edtImagem;
    QWidget* m_amostra;
    RotuloProjecao* m_lbExemplo;
};
