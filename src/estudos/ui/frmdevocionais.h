#pragma once

#include "kit/frmbasecadastro.h"
#include "estudos/devocionais.h"

#include <array>
#include <functional>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QFontComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextCharFormat;
class QTextEdit;
class QToolBar;
class QToolButton;
class QTreeWidget;
class VisorImagem;

// "Estudos e Devocionais": the user's notebook of studies, sermons and devotionals. Three RTF
// pages with a formatting toolbar, verses dragged in from the Bible, a reference typed between
// square brackets filled in with its verses, pictures from the collection, and the study text
// saved as an RTF file or sent by e-mail.
class TfrmDevocionais : public TfrmBaseCadastro
{
    Q_OBJECT
public:
    explicit TfrmDevocionais(QWidget* parent = nullptr);

    enum Pagina
    {
        pgTexto = 0,
        pgAnotacoes = 1,
        pgReferencias = 2,
        pgImagens = 3
    };

    QTextEdit* rtTexto() const { return m_editores[pgTexto]; }
    QTextEdit* rtAnotacoes() const { return m_editores[pgAnotacoes]; }
    QTextEdit* rtReferencias() const { return m_editores[pgReferencias]; }
    QTextEdit* editorAtual() const { return m_editorAtual; }
    QStackedWidget* pcPaginas() const { return m_pcPaginas; }
    QToolBar* tbrFonte() const { return m_tbrFonte; }
    QTreeWidget* gridImagens() const { return m_gridImagens; }
    VisorImagem* img() const { return m_img; }
    QComboBox* cbTipo() const { return m_cbTipo; }
    const QList<ImagemDevocional>& imagens() const { return m_imagens; }

    // The key the user released, as the character it produces on the keyboard layout in use
    // (tests hand in their own translation).
    using TradutorTecla = std::function<QString(const QKeyEvent&)>;
    static void DefineTradutorTecla(TradutorTecla tradutor);

    // A text dropped on an editor: appended as a new line (the record enters edit state first).
    // False when the edit state was refused or there was nothing to insert.
    bool recebeTexto(QTextEdit* editor, const QString& texto);
    // After a "]": fills in the verses of the bracketed reference that ends at the caret.
    bool CompletaReferencia(QTextEdit* editor);
    // F5 in an editor: projects the verse whose reference is selected.
    bool ProjetaReferencia(QTextEdit* editor);

    void MostraPagina(int pagina);
    // "Salvar": the study text as an RTF file.
    bool SalvaRTF();
    // "E-mail": the study text as an RTF file in the data folder, attached to the e-mail window.
    bool EnviaEmail();
    // "Adicionar Imagem", "Remover Imagem", "Exibir Imagem".
    bool AdicionaImagem();
    bool RemoveImagem();
    bool ExibeImagem();

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

    void novoRegistro() override;
    void depoisInserir() override;
    void depoisEditar() override;
    void depoisSalvar() override;
    void depoisCancelar() override;
    void depoisExcluir() override;
    void depoisRolar() override;
    Resultado<> salvaNaTransacao(qint64 codigo) override;
    Resultado<> excluiNaTransacao(qint64 codigo) override;

private:
    void criaBarraFonte();
    void criaPaginas();
    void vinculaEditor(int pagina, const QString& coluna);
    void atualizaBarra();
    void mostraFormato(const QTextCharFormat& formato);
    void aplicaFormato(const QTextCharFormat& formato);
    void escolheCor(int indice);
    void carregaImagens();
    void mostraListaImagens();
    void imagemSelecionada();
    void preencheTipos();
    void posicionaBotoesPagina();
    QByteArray textoEstudoRTF() const;

    QLineEdit* m_edtCodigo = nullptr;
    QDateEdit* m_edtData = nullptr;
    QLineEdit* m_edtHora = nullptr;
    QComboBox* m_cbTipo = nullptr;
    QLineEdit* m_edtLugar = nullptr;
    QLineEdit* m_edtAssunto = nullptr;
    QLineEdit* m_edtPregador = nullptr;

    QToolBar* m_tbrFonte = nullptr;
    QFontComboBox* m_cbFonte = nullptr;
    QComboBox* m_cbTamanho = nullptr;
    QComboBox* m_cbCor = nullptr;
    QToolButton* m_btnNegrito = nullptr;
    QToolButton* m_btnItalico = nullptr;
    QToolButton* m_btnSublinhado = nullptr;
    QToolButton* m_btnRiscado = nullptr;
    QToolButton* m_btnAlinhaEsquerda = nullptr;
    QToolButton* m_btnAlinhaCentro = nullptr;
    QToolButton* m_btnAlinhaDireita = nullptr;
    QToolButton* m_btnAddImagem = nullptr;
    QToolButton* m_btnDelImagem = nullptr;
    QToolButton* m_btnTelaCheia = nullptr;
    QList<QAction*> m_acoesFormato;
    QList<QAction*> m_acoesImagem;

    QWidget* m_pnlPaginas = nullptr;
    QButtonGroup* m_grupoPaginas = nullptr;
    QList<QPushButton*> m_botoesPagina; // the four pages, "Salvar", "E-mail"
    QStackedWidget* m_pcPaginas = nullptr;
    std::array<QTextEdit*, 3> m_editores{};
    std::array<QString, 3> m_rtfGuardado{}; // what each editor was given, kept while unchanged
    std::array<bool, 3> m_alterado{};
    QTextEdit* m_editorAtual = nullptr;
    int m_posColchete = 0;
    int m_mostrandoFormato = 0;

    QTreeWidget* m_gridImagens = nullptr;
    VisorImagem* m_img = nullptr;
    QList<ImagemDevocional> m_imagens;
};
