#pragma once

#include <QComboBox>

// A colour picker: the sixteen standard colours plus the custom entry "Personalizar", which
// opens the colour dialog (EscolheCor). Colours are integers with red in the low byte.
class TSeletorCor : public QComboBox
{
    Q_OBJECT
public:
    explicit TSeletorCor(QWidget* parent = nullptr);

    int cor() const;
    // Selects the standard or extra entry of that colour, else puts it into the custom entry.
    void defineCor(int cor);
    // Extra entries after the standard ones for colours in use elsewhere (the data-show lines'
    // backgrounds); standard colours and repeats are left out. Replaces the previous extras;
    // the chosen colour stays chosen.
    void defineCoresPersonalizadas(const QList<int>& cores);
    QList<int> coresPersonalizadas() const;

signals:
    void corAlterada(int cor);

private:
    void escolhido(int indice);
    void defineCustomizada(int cor);

    int m_indiceAnterior = 0;
};
