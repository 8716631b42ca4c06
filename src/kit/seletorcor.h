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
    // Selects the standard entry of that colour, else puts it into the custom entry.
    void defineCor(int cor);

signals:
    void corAlterada(int cor);

private:
    void escolhido(int indice);
    void defineCustomizada(int cor);

    int m_indiceAnterior = 0;
};
