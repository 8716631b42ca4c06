#pragma once

#include "programa/ui/comandos.h"
#include "banco/sql.h"
#include "kit/abrejanela.h"

#include <QColor>
#include <QMainWindow>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QPrinter;
class QSplitter;
class QTimer;
class QToolButton;
class QUrl;
class TRibbon;
class TfrmPrincipal;

// ---- Commands of windows that other parts bring -----------------------------------------------
//
// Ribbon buttons whose window is not in the program yet stay visible and disabled. A window
// enables its button by registering what the button does, in RegistraAcoesPrincipal
// (acoesprincipal.cpp), one line each:
//
//     RegistraAcao(Comando::Oracoes, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmOracoes>(); });
//
// The commands are declared in comandos.h. The quick-access "Relatórios" (Comando::Relatorios)
// does what "Abrir" (Comando::Abrir) does. An empty acao takes the registration back.
using AcaoPrincipal = std::function<void(TfrmPrincipal*)>;
void RegistraAcao(Comando comando, AcaoPrincipal acao);
bool AcaoRegistrada(Comando comando);
void RegistraAcoesPrincipal();
// Puts in the parts of the window that other areas bring (the docked Bible panel).
void MontaJanelaPrincipal(TfrmPrincipal* janela);

// The report chosen in the most-used strip (its template file name, rapidAction.tabela).
using AcaoRelatorio = std::function<void(TfrmPrincipal*, const QString& tabela)>;
void RegistraAbreRelatorio(AcaoRelatorio acao);

// The switch-user question (TfrmTrocarUsuario): the code found and the login typed, or nothing
// when it was not confirmed. Until one is registered "Mudar Usuário Ativo" stays disabled.
struct UsuarioEscolhido
{
    int codigo = 0;
    QString login;
};
using PerguntaTrocaUsuario = std::function<std::optional<UsuarioEscolhido>(QWidget* pai)>;
void RegistraTrocaUsuario(PerguntaTrocaUsuario pergunta);

// What the main window does outside itself. Tests replace these to watch them happen.
struct EfeitosPrincipal
{
    std::function<bool(QWidget* pai)>
        backupAoSair;                              // the backup on closing, with progress; true when verified
    std::function<void(QWidget* pai)> abreBackup;  // the window "Backup da Bíblia Tessar"
    std::function<void()> reinicia;                // restart, once the event loop runs
    std::function<void()> encerra;                 // end the application
    std::function<void(const QUrl&)> abreEndereco; // web page, mail, help page
};
EfeitosPrincipal& EfeitosJanelaPrincipal();
void RestauraEfeitosJanelaPrincipal();

// ---- The main window --------------------------------------------------------------------------

// The main window: a multi-document frame with the command ribbon, the Bible panel docked at
// the left, the status bar with the hint panel and the user, and the most-used reports strip.
class TfrmPrincipal : public QMainWindow, public HospedeiroJanelas
{
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    // Shows "  " + login in the status bar's user label (lbUsuario).
    void MostraUsuario(const QString& login);

    TRibbon* Ribbon() const { return m_ribbon; }
    QMdiArea* mdiArea() const { return m_mdi; }
    // Puts a window into the MDI area as a child document (its frame is freed with it).
    QMdiSubWindow* AdicionaFilha(QWidget* janela);
    void HospedaFilha(QWidget* janela) override { AdicionaFilha(janela); }

    // The Bible panel (object name pnlBiblia) docks at the left beside the splitter splBiblia and
    // the show/hide button btnSplitBiblia. The main window owns it from then on.
    void DefinePainelBiblia(QWidget* painel);
    QWidget* pnlBiblia() const { return m_pnlBiblia; }
    // btnSplitBiblia: hides a visible panel (focus to edtFoco), shows a hidden one (focus to
    // its reference box cbReferencia).
    void AlternaPainelBiblia();
    // Keyboard focus to the off-screen box edtFoco.
    void PoeFoco();

    // Refills the most-used strip ossRelatorios with the current user's rapidAction rows.
    Resultado<> CarregaAcessoRapido();
    QListWidget* ossRelatorios() const { return m_ossRelatorios; }

    // The user's display settings that belong to this window: list row colours and where the
    // Bible is shown (tipoBiblia "F": separate window and the "Leitura" group; else the panel).
    // Runs whenever CarregaConfigPessoal loads them.
    void AplicaConfigPessoal();
    // AplicaConfigPessoal, then the docked panel back at its width when it shows again.
    void AplicaModoBiblia();
    QColor cxCorLinha1() const { return m_corLinha1; }
    QColor cxCorLinha2() const { return m_corLinha2; }

    // Enables each registered command (RegistraAcao), disables the others.
    void AtualizaComandos();

    // Commands of the window itself.
    void TrocaUsuarioAtivo();
    void FazBackup();
    void RemoveTodosItens();
    void ConfiguraImpressora();

    // True once the window told the application to end.
    bool Encerrada() const { return m_encerrada; }

    // Fires 4 s after the first show and then every 8 hours (news of the online services).
    QTimer* tmrNews() const { return m_tmrNews; }

    // PastaDados + "cfgrbn.ini".
    static QString ArquivoLayout();

signals:
    // The first show: the Bible panel has its width; the panel and the online services start.
    void exibida();
    void estilosLinhaAlterados();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void criaRibbon();
    void criaStatusBar();
    void carregaLayoutRibbon();
    void executaComando(Comando comando);
    void posicionaBotaoSplit();
    void atualizaBotaoSplit();
    void aplicaLarguraPainel();
    void mantemFilhasNaArea();
    void guardaLarguraPainel();
    void fechaFilhas();
    void encerra();
    void ativada();

    TRibbon* m_ribbon = nullptr;
    QMdiArea* m_mdi = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_pnlBiblia = nullptr;
    QToolButton* m_btnSplitBiblia = nullptr;
    QLineEdit* m_edtFoco = nullptr;
    QListWidget* m_ossRelatorios = nullptr;
    QLabel* m_imgStatus = nullptr;
    QLabel* m_lbDica = nullptr;
    QWidget* m_pnlUsuario = nullptr;
    QLabel* m_lbUsuario = nullptr;
    QTimer* m_tmrNews = nullptr;
    QColor m_corLinha1 = QColor(0xe5, 0xe7, 0xe5);
    QColor m_corLinha2 = QColor(0xff, 0xff, 0xff);
    bool m_jaExibida = false;
    bool m_semPerguntas = false; // ended application: no exit question
    bool m_encerrada = false;
};

// The main window of the program, or nullptr.
TfrmPrincipal* frmPrincipal();

// Program-wide routines of the most-used strip (the strip refills only when the main window
// exists; the counting works without it).
Resultado<> CarregaAcessoRapido();
Resultado<> RegistraAcessoRapido(const QString& caption, const QString& tabela, int nroMenu);

// The printer the program prints on ("Configurar Impressora" chooses it).
QPrinter& ImpressoraPrograma();
