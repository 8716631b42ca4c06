/*
 * A colour combo box in which every item's data is the colour's integer value, and cor() reads the
 * current item's data. Index 0, "Personalizar", holds the last custom colour; the standard named
 * colours follow, then extra colours from index 17. m_indiceAnterior keeps the last accepted
 * index, so a cancelled colour dialog can return to it.
 */
#include "kit/seletorcor.h"

#include "base/cores.h"
#include "kit/dialogos.h"

#include <QPainter>
#include <QPixmap>

namespace {
constexpr int IndicePersonalizar = 0;
constexpr int PrimeiraExtra = 17; // after "Personalizar" and the sixteen standard colours

QIcon Amostra(int cor)
{
    QPixmap p(16, 12);
    p.fill(CorParaQColor(cor));
    QPainter g(&p);
    g.setPen(Qt::black);
    g.drawRect(0, 0, p.width() - 1, p.height() - 1);
    return QIcon(p);
}

} // namespace

TSeletorCor::TSeletorCor(QWidget* parent) : QComboBox(parent)
{
    addItem(Amostra(0), QStringLiteral("Personalizar"), 0);
    for (const auto& [c, nome] : CoresComNome())
        addItem(Amostra(c), nome, c);
    setCurrentIndex(1);
    m_indiceAnterior = 1;
    connect(this, &QComboBox::activated, this, &TSeletorCor::escolhido);
}

int TSeletorCor::cor() const
{
    return currentData().toInt();
}

void TSeletorCor::defineCor(int cor)
{
    // Index 0 is skipped so that the custom slot never matches. A colour found nowhere in the list
    // is stored in that slot and selected.
    for (int i = IndicePersonalizar + 1; i < count(); ++i)
        if (itemData(i).toInt() == cor) {
            setCurrentIndex(i);
            m_indiceAnterior = i;
            return;
        }
    defineCustomizada(cor);
    m_indiceAnterior = currentIndex();
}

void TSeletorCor::defineCoresPersonalizadas(const QList<int>& cores)
{
    const int atual = cor();
    // Only the extras are removed, and new colours already present are not added again. If the
    // current colour was an extra that is now gone, defineCor puts it in the custom slot.
    while (count() > PrimeiraExtra)
        removeItem(count() - 1);
    for (const int c : cores) {
        bool existe = false;
        for (int i = IndicePersonalizar + 1; i < count() && !existe; ++i)
            existe = itemData(i).toInt() == c;
        if (!existe) addItem(Amostra(c), CorParaQColor(c).name().toUpper(), c);
    }
    defineCor(atual);
}

QList<int> TSeletorCor::coresPersonalizadas() const
{
    QList<int> r;
    for (int i = PrimeiraExtra; i < count(); ++i)
        r << itemData(i).toInt();
    return r;
}

void TSeletorCor::defineCustomizada(int cor)
{
    setItemData(IndicePersonalizar, cor);
    setItemIcon(IndicePersonalizar, Amostra(cor));
    setCurrentIndex(IndicePersonalizar);
}

void TSeletorCor::escolhido(int indice)
{
    if (indice == IndicePersonalizar) {
        // The dialog opens on the colour of the previous choice, not on the old custom colour.
        const std::optional<QColor> c = EscolheCor(this, CorParaQColor(itemData(m_indiceAnterior).toInt()));
        if (!c) { // cancelled: the previous choice stays
            setCurrentIndex(m_indiceAnterior);
            return;
        }
        defineCustomizada(QColorParaCor(*c));
    }
    // Any accepted choice, custom or listed, becomes the index that a later cancel returns to
    // before the signal is emitted.
    m_indiceAnterior = currentIndex();
    emit corAlterada(cor());
}
