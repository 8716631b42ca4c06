#pragma once

#include <QWidget>

class QTextBrowser;
class QPushButton;

// The help window: the program's HTML help pages in a browser with "Índice", "Voltar" and
// "Avançar". One window for the whole program; F1 and the ribbon's help turn it to a page.
class TfrmAjuda : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmAjuda(QWidget* parent = nullptr);

    // Shows a page file (an absolute path).
    void abre(const QString& caminho);
    QString paginaAtual() const; // the file shown, absolute path
    QTextBrowser* txtAjuda() const { return m_txtAjuda; }

private:
    QTextBrowser* m_txtAjuda = nullptr;
    QPushButton* m_btnVoltar = nullptr;
    QPushButton* m_btnAvancar = nullptr;
};

// The help folder beside the program (Estado().PastaPrograma, else the executable's folder)
// + "ajuda/". Tests point it elsewhere with DefinePastaAjuda.
QString PastaAjudaPrograma();
void DefinePastaAjuda(const QString& pasta); // empty: back to the program's

// Names a window's help page: F1 pressed anywhere inside it opens it. A window that names none
// gets no help from F1 (the main window names context 50).
void DefineAjuda(QWidget* janela, int contexto, const QString& palavra = QString());

// Opens (or turns) the help window at the page of a context number or keyword; an unknown one,
// or one whose file is missing, shows the index.
TfrmAjuda* AbreAjuda(int contexto);
TfrmAjuda* AbreAjuda(const QString& palavra);
// The page F1 would open for this widget's window: the file path, empty when its window names
// none.
QString PaginaAjudaDe(const QWidget* controle);

// F1 for the whole application (installed once at start-up).
void InstalaTeclaAjuda();
