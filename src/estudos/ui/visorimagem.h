#pragma once

#include <QImage>
#include <QLabel>

// A picture preview: centred, kept in proportion, redrawn at the size of the box; with no picture
// it shows its label text ("(imagem indisponível)"...) centred instead.
class VisorImagem : public QLabel
{
    Q_OBJECT
public:
    explicit VisorImagem(QWidget* parent = nullptr);
    void mostra(const QImage& imagem);
    void esvazia(const QString& rotulo = QString());
    const QImage& imagem() const { return m_imagem; }
    QString rotulo() const { return m_imagem.isNull() ? text() : QString(); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ajusta();
    QImage m_imagem;
};
