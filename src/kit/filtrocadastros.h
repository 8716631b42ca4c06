#pragma once

#include <QList>
#include <QObject>

class QWidget;
class TfrmBaseCadastro;

// The one application-wide filter of the open record windows. A key about to reach a widget,
// or the focus moving to one, goes to the record window the widget belongs to (the nearest one
// up its parents, within its top-level window) and to no other. Record windows register on
// construction and leave first thing on destruction; the filter is in place only while one is
// open, so every other event of the program passes one cheap test at most.
class TFiltroCadastros : public QObject
{
    Q_OBJECT
public:
    static void Registra(TfrmBaseCadastro* janela);
    static void Remove(TfrmBaseCadastro* janela);

    // The open record window a widget belongs to, or null.
    static TfrmBaseCadastro* JanelaDe(const QObject* objeto);
    static QList<TfrmBaseCadastro*> Abertas();

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    explicit TFiltroCadastros(QObject* parent);
    static TFiltroCadastros* instancia(bool cria);
    TfrmBaseCadastro* donoDe(const QObject* objeto) const;
    void focoMudou(QWidget* novo);

    QList<TfrmBaseCadastro*> m_janelas;
    QMetaObject::Connection m_conexaoFoco;
};
