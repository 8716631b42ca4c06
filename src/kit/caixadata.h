#pragma once

#include <QDateEdit>

class QLineEdit;

// The program's date box: a date is typed as dd/mm/aaaa, with or without the slashes (they are
// put in as the digits come), over an empty box, over a selection or over the digits of a
// filled one. What is typed stays as typed until it is a whole date; a text that is not a date
// is kept for correction (never emptied on leaving) and reported by ConfereDatasDigitadas.
// The calendar button (or F4, Alt+Down) of an empty box opens at today.
class CaixaData : public QDateEdit
{
    Q_OBJECT
public:
    explicit CaixaData(QWidget* pai = nullptr);
    explicit CaixaData(const QDate& data, QWidget* pai = nullptr);

    // The typed text when it is not the box's date (not a date at all, or not yet whole);
    // empty when the box shows its date or nothing.
    QString textoInvalido() const;

    // dd/mm/aaaa (day and month of one or two digits) as a date; invalid otherwise.
    static QDate LeData(const QString& texto);
    // Whether the text can still become dd/mm/aaaa by typing more.
    static bool TextoParcial(const QString& texto);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool focusNextPrevChild(bool proximo) override;
    QValidator::State validate(QString& texto, int& posicao) const override;
    void fixup(QString& texto) const override;
    QDateTime dateTimeFromText(const QString& texto) const override;

private:
    void prepara();
    QString textoDigitado() const; // the line's text, "" for the blank of an empty box
    void insere(const QString& digitado);
    void apaga(bool paraTras);
    void mostraTexto(const QString& texto, int cursor);
    void interpreta();
    void abreCalendario();  // F4, Alt+Down
    void abriuCalendario(); // after the calendar popped up
};

// Checks every enabled date box of the window: the first one holding a text that is not a date
// is named in a message (through the message seam) and takes the focus. False then.
bool ConfereDatasDigitadas(QWidget* janela);
