#pragma once

#include <QObject>

// Copies of the Bible text kept in memory (the fast search) compare this number with the one
// they were read at: replacing the text in the database moves it on.
int GeracaoTextoBiblia();
// Called by whoever replaced the text, from any thread.
void TextoBibliaMudou();

// Tells open windows that the text was replaced, in the program's main thread, so that they
// read it again.
class AvisoTextoBiblia : public QObject
{
    Q_OBJECT
public:
    static AvisoTextoBiblia* Instancia();

signals:
    void mudou();
};
