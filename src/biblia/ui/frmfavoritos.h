#pragma once

#include "biblia/favoritos.h"
#include "kit/frmbasemodal.h"

#include <optional>

class QLabel;
class QLineEdit;
class ModeloPaginado;
class QTableView;

// The user's bookmarks: search by reference or description, edit, delete, and "Abrir
// &Referência" (or a double click), which accepts the dialog with the focused reference.
class TfrmFavoritos : public TfrmBaseModal
{
    Q_OBJECT
public:
    explicit TfrmFavoritos(QWidget* parent = nullptr);

    // The focused row's reference once the dialog is accepted.
    QString referenciaEscolhida() const { return m_referencia; }
    int posicaoPesquisa() const { return m_posicao; }

    // Read in pages as it is shown; Qt::UserRole of the note column holds the whole note.
    QTableView* gridLista() const { return m_gridLista; }
    QLineEdit* edtReferencia() const { return m_edtReferencia; }
    QLineEdit* edtDescricao() const { return m_edtDescricao; }

public slots:
    void CarregaLista();
    void Procura(); // "&Procurar" (and Enter in a search box)
    void Edita();
    void Apaga();
    void Abre();

private:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void ativaPesquisa(QLineEdit* caixa);
    QVariant celula(int coluna, int papel = Qt::DisplayRole) const; // of the focused row
    void focaCodigo(qint64 codigo);

    QLineEdit* m_edtReferencia;
    QLineEdit* m_edtDescricao;
    QTableView* m_gridLista;
    ModeloPaginado* m_modelo;
    OrdemFavoritos m_ordem = OrdemFavoritos::Gravacao;
    QLabel* m_lbQtde;
    QPushButton* m_btnAbrir;
    QLineEdit* m_ativa = nullptr;
    int m_posicao = 0;
    QString m_referencia;
};

// Columns of gridLista.
enum ColunaFavoritos
{
    cfReferencia = 0,
    cfDescricao,
    cfCodigo,
    cfAnotacao,
    cfRowid // hidden
};

// "&Organizar Favoritos": the reference to open when the window closes with "Abrir &Referência".
std::optional<QString> OrganizaFavoritos(QWidget* pai);

// "&Adicionar aos Favoritos" for a verse. A verse that already is a bookmark is not stored
// again: the user is told and shown the list; the reference chosen there is returned.
std::optional<QString> AdicionaAosFavoritos(QWidget* pai, const QString& sigla, const QString& nomeLivro,
                                            int capitulo, int versiculo);
