#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The full-screen window and the e-mail window live in layers above the study windows: the
// program hands them in at start-up (programa/ui). Without them the commands say they are not
// available.

struct PedidoProjecaoEstudo
{
    int modo = 0; // 3: a picture of the collection, 4: a picture of a study, 0: a verse
    // A verse (modo 0).
    QString sigla;
    int capitulo = 0;
    int versiculo = 0;
    QStringList siglas;
    // A picture (modos 3 and 4), kept in proportion and centred; the label shown over it when
    // the picture could not be read.
    QImage figura;
    QString legenda;
};
using AbridorProjecaoEstudo = std::function<void(const PedidoProjecaoEstudo&)>;
void DefineAbridorProjecaoEstudo(AbridorProjecaoEstudo abridor);
// False, after the message that projection is not available, when none was handed in.
bool ProjetaEstudo(const PedidoProjecaoEstudo& pedido);

// Opens the e-mail window modally with the file attached and the subject filled in.
using AbridorEmail = std::function<void(QWidget* pai, const QString& anexo, const QString& assunto)>;
void DefineAbridorEmail(AbridorEmail abridor);
bool AbreEmail(QWidget* pai, const QString& anexo, const QString& assunto);

inline const QString TextoSemProjecao = QStringLiteral("A projeção em tela cheia não está disponível.");
inline const QString TextoSemEmail = QStringLiteral("O envio de e-mail não está disponível.");
