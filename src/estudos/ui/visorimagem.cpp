/*
 * Shows a QImage scaled into the label, or a text when there is none. mostra and esvazia set the
 * image, and ajusta redraws it on each resize.
 */
#include "estudos/ui/visorimagem.h"

#include <QPixmap>
#include <QResizeEvent>

VisorImagem::VisorImagem(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(80, 60);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setWordWrap(true);
}

void VisorImagem::mostra(const QImage& imagem)
{
    m_imagem = imagem;
    if (imagem.isNull()) {
        clear();
        return;
    }
    setText(QString());
    ajusta();
}

void VisorImagem::esvazia(const QString& rotulo)
{
    m_imagem = QImage();
    setPixmap(QPixmap());
    setText(rotulo);
}

void VisorImagem::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    ajusta();
}

void VisorImagem::ajusta()
{
    if (m_imagem.isNull()) return;
    // Bounding by the image size never enlarges a small picture. A 1000×500 image in a 400×300 box
    // gives alvo 400×300, and the image is scaled to 400×200.
    const QSize alvo = size().boundedTo(m_imagem.size());
    setPixmap(QPixmap::fromImage(m_imagem.scaled(alvo, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
