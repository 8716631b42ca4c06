#pragma once

#include "relatorios/documento.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QPrinter;

// The report preview: opened maximised and zoomed to the page width, page thumbnails on the
// left, text search over the pages, printing and saving to the file devices.
class TfrmVisualizacao : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmVisualizacao(DocumentoRelatorio documento, QWidget* parent = nullptr);

    const DocumentoRelatorio& documento() const { return m_doc; }
    int paginaAtual() const { return m_pagina; }
    void mostraPagina(int indice);
    // Finds the text from the page after the last find; false when none more (starts over).
    bool procura(const QString& texto);
    double zoom() const { return m_zoom; } // pixels per mm
    void larguraDaPagina();
    void paginaInteira();
    void imprime();
    // Asks for a file and writes it off the window thread; salvo() tells the end (not sent when
    // the dialog or the writing is cancelled).
    void salva();
    bool salvando() const;

signals:
    void salvo(bool ok);

public:
    QLabel* imgPagina() const { return m_imgPagina; }
    QListWidget* lstPaginas() const { return m_lstPaginas; }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void desenha();
    void preencheMiniaturas();
    void proximasMiniaturas();

    DocumentoRelatorio m_doc;
    int m_pagina = 0;
    int m_proximaMiniatura = 0;
    double m_zoom = 3;
    bool m_ajustaLargura = true;
    int m_achadoPagina = -1;
    int m_achadoItem = -1;
    QRectF m_destaque; // mm, the text found
    QLabel* m_imgPagina = nullptr;
    QLabel* m_lbPagina = nullptr;
    QListWidget* m_lstPaginas = nullptr;
    QScrollArea* m_rolagem = nullptr;
    QLineEdit* m_edtProcura = nullptr;
    QPointer<QObject> m_gravacao; // the TarefaRelatorio writing a file
};

// Opens the preview of a document (maximised, one window per report).
TfrmVisualizacao* VisualizaDocumento(DocumentoRelatorio documento, QWidget* pai = nullptr);

// Prints through the system's print dialog; false when cancelled. Tests answer the dialog:
// with a file name the "printer" writes a PDF there, with nullopt it is cancelled.
bool ImprimeDocumento(const DocumentoRelatorio& documento, QWidget* pai);
void DefineRespostaImpressao(std::function<std::optional<QString>()> resposta); // empty: real dialog
