#pragma once

#include "banco/sql.h"
#include "cadastro/estadocadastro.h"
#include "kit/frmbasegeral.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <functional>

class QKeyEvent;
class QPushButton;
class QShortcut;

// Base of every window that edits the rows of one table one record at a time.
//
// A derived window names its table (its help keyword K) in the constructor, lays out its
// controls in pnlBackgroundBaseGeral() and binds them to the table's columns by name:
//
//     TfrmOracoes::TfrmOracoes(QWidget* pai) : TfrmBaseCadastro(QStringLiteral("oracoes"), pai)
//     {
//         setObjectName(QStringLiteral("frmOracoes"));
//         setWindowTitle(QStringLiteral("Orações"));
//         ... create edtDescricao, edtMotivos (a rich box), dtData ...
//         vinculaCampo(QStringLiteral("descricao"), edtDescricao);   // QLineEdit: text
//         vinculaCampo(QStringLiteral("data"), dtData);              // QDateEdit: date (ISO text)
//         vinculaCampo(QStringLiteral("motivos"), edtMotivos,        // own conversion
//                      [this] { return QVariant(PegaTextoRTF(edtMotivos)); },
//                      [this](const QVariant& v) { PoeTextoRTF(edtMotivos, v.toString()); });
//         marcaEditorRico(edtMotivos); // the window's keys stay off while it has the focus
//     }
//
// The base then opens the records (ConsultaRegistrosPaginada: a count and the rows in pages; on
// the first show, or by Abre()), shows the current one in the controls, and gives the bottom bar,
// its keys, the three states, the numbering of new records through `codigos`, "Ir Para", the
// advanced search and the question about pending changes on closing. A change of a bound control
// in browse state asks for edit state (refused with a message when usaBotaoEditar is on; the
// control then shows the stored value again).
//
// Record events: the base does its own reaction first and then calls the hook, so a derived
// window overrides only what it adds (no need to call the base version). The hooks named
// antes... return false to stop the operation silently (a check shows its own message first).
//
// Saving is one transaction: the row is written (insert, or update by rowid) with the bound
// columns and the columns set through defineCampo, then salvaNaTransacao() runs in the same
// transaction (child rows, counters...). Any failure rolls everything back, shows the
// provider's text, and leaves the window in its state with what the user typed. Deleting is
// one transaction too: excluiNaTransacao() and then the row.
class TfrmBaseCadastro : public TfrmBaseGeral
{
    Q_OBJECT
public:
    // tabela: the table of the window (its help keyword), as the program names it.
    explicit TfrmBaseCadastro(const QString& tabela, QWidget* parent = nullptr);
    ~TfrmBaseCadastro() override;

    const QString& tabela() const { return m_tabela; }
    TipoTabelaCadastro tipoTabela() const { return m_tipo; }
    EstadoCadastro estado() const { return m_estado; }
    bool emEdicao() const { return m_estado != EstadoCadastro::Navegando; }

    // The records (columns of the table plus bt_rowid), read in pages as they are shown; the
    // count is known from the start. objectName "quPrincipal".
    ModeloPaginado* quPrincipal() const { return m_quPrincipal; }
    int registroAtual() const { return m_linha + 1; } // from 1; 0 when there is no record
    int totalRegistros() const;

    // A column of the current record: what its control shows for a bound column, else the
    // stored value (or the value given to defineCampo). Null when there is no such column.
    QVariant campo(const QString& coluna) const;
    qint64 codigoAtual() const { return campo(QStringLiteral("codigo")).toLongLong(); }
    // Sets a column of the record being edited (and its control). In browse state this asks
    // for edit state first; false when that is refused or the column does not exist.
    bool defineCampo(const QString& coluna, const QVariant& valor);

    QPushButton* btnBasePrimeiro() const { return botao(BotaoCadastro::Primeiro); }
    QPushButton* btnBaseAnterior() const { return botao(BotaoCadastro::Anterior); }
    QPushButton* btnBaseProximo() const { return botao(BotaoCadastro::Proximo); }
    QPushButton* btnBaseUltimo() const { return botao(BotaoCadastro::Ultimo); }
    QPushButton* btnBaseInsere() const { return botao(BotaoCadastro::Insere); }
    QPushButton* btnBaseExclui() const { return botao(BotaoCadastro::Exclui); }
    QPushButton* btnBaseEdita() const { return botao(BotaoCadastro::Edita); }
    QPushButton* btnBasePesquisa() const { return botao(BotaoCadastro::Pesquisa); }
    QPushButton* btnBaseSalva() const { return botao(BotaoCadastro::Salva); }
    QPushButton* btnBaseCancela() const { return botao(BotaoCadastro::Cancela); }
    QPushButton* botao(BotaoCadastro b) const { return m_botoes[static_cast<int>(b)]; }

public slots:
    // Loads (or reloads) the records and makes the first one current. False, with the
    // provider's text shown, when the statement fails.
    bool Abre();

    void Primeiro();
    void Anterior(); // in insert or edit state: saves first, then moves
    void Proximo();
    void Ultimo();
    bool Insere();
    bool Edita(); // the "Editar" button's own request
    bool Exclui();
    bool Salva();
    bool Cancela(); // asks first
    void Pesquisa();
    // "Ir Para" (bound by derived windows to the button of their code field).
    void BuscaCodigo();

    // Makes the record with this codigo current (browse state); false when there is none.
    bool VaiParaCodigo(qint64 codigo);
    // Makes the record with this number (from 1) current.
    bool VaiPara(int registro);

protected:
    // ---- Binding controls ----------------------------------------------------------------
    // Binds a control to a column through a property (empty: the control's user property:
    // QLineEdit text, QTextEdit html, QCheckBox checked, QComboBox currentText, QDateEdit
    // date, QSpinBox value...). A QDate property is stored as ISO text, a bool as 0/1.
    void vinculaCampo(const QString& coluna, QWidget* controle, const QByteArray& propriedade = {});
    // Binds with the window's own conversion: le gives the value to store, mostra shows a
    // stored one. Changes are noticed through the control's user-property signal.
    void vinculaCampo(const QString& coluna, QWidget* controle, std::function<QVariant()> le,
                      std::function<void(const QVariant&)> mostra);
    // A control that is not stored (a confirmation box) but whose change asks for edit state
    // like a bound one. mostra() puts its shown value back whenever a record is shown or an
    // edit request is refused; without it the control is emptied.
    void vinculaControle(QWidget* controle, std::function<void()> mostra = {});
    // A rich-text editor: the window's keys are off while the focus is in it.
    void marcaEditorRico(QWidget* editor);

    // Asks for edit state as a change of a bound control does: in browse state it refuses
    // with the edit-state message when usaBotaoEditar is on. True when the record is in insert
    // or edit state afterwards.
    bool pedeEdicao();

    // A window whose records are a statement of its own returns it here: a select of the
    // table's columns plus bt_rowid, without "order by" (the rows are read in pages ordered by
    // codigo). Empty, the default: the rows of the table's kind.
    virtual ConsultaSQL consultaRegistros() const { return {}; }

    // Large columns (long rich texts) read only for the row shown, not for every row when the
    // window loads its records. Call before the window first shows.
    void defineColunasSobDemanda(const QStringList& colunas);

    // ---- Record events (hooks) -----------------------------------------------------------
    virtual bool antesInserir() { return true; }
    virtual void novoRegistro() {} // initial values of a new record (codigo is already set)
    virtual void depoisInserir() {}
    virtual bool antesEditar() { return true; }
    virtual void depoisEditar() {}
    virtual bool antesSalvar() { return true; } // checks; false stops the save
    // Runs inside the save transaction after the row is written (estado() still tells insert
    // from edit). An error rolls back the whole save.
    virtual Resultado<> salvaNaTransacao(qint64 codigo)
    {
        Q_UNUSED(codigo);
        return {};
    }
    virtual void depoisSalvar() {}
    virtual bool antesCancelar() { return true; }
    virtual void depoisCancelar() {}
    virtual bool antesExcluir() { return true; } // after the base's own confirmation
    // Runs inside the delete transaction before the row is deleted.
    virtual Resultado<> excluiNaTransacao(qint64 codigo)
    {
        Q_UNUSED(codigo);
        return {};
    }
    virtual void depoisExcluir() {}
    virtual void depoisRolar() {} // a record became current (also after a reload)

    // The records were loaded (Abre ran).
    bool aberta() const { return m_aberta; }
    // The statement the records are read with (consultaRegistros(), or the table's own).
    ConsultaPaginada consultaPaginada() const;

    void preparaPrimeiraExibicao() override;
    void closeEvent(QCloseEvent* e) override;

private slots:
    void controleAlterado();

private:
    friend class TFiltroCadastros; // hands over the keys and focus changes of this window's widgets

    struct Vinculo
    {
        QString coluna; // empty for a control that is not stored
        QWidget* controle = nullptr;
        QByteArray propriedade;
        std::function<QVariant()> le;
        std::function<void(const QVariant&)> mostra;
        std::function<void()> mostraLivre;
    };

    void criaBarra();
    void criaAtalhos();
    void acionaBotao(BotaoCadastro b);
    void atualizaBotoes();
    void mostraRegistro();
    void focoMudou(QWidget* novo);
    bool teclaDaJanela(QObject* objeto, QKeyEvent* e);
    const Vinculo* vinculoDa(const QString& coluna) const;
    QVariant valorDoControle(const Vinculo& v) const;
    void mostraNoControle(const Vinculo& v, const QVariant& valor);
    void vigia(QWidget* controle);
    bool entraEdicao(bool pedidoDoBotao);
    bool gravaRegistro(qint64* rowid, QString* erro);
    void descarta(); // back to browse without asking
    bool carrega(qint64 rowidAlvo, int linhaSeNaoAchar);
    void mostraLinha(int linha);
    QSqlRecord registroDaLinha(int linha) const;
    void mostraErro(const QString& erro);
    bool noEditorRico(const QObject* objeto) const;

    QString m_tabela;
    TipoTabelaCadastro m_tipo;
    EstadoCadastro m_estado = EstadoCadastro::Navegando;
    ModeloPaginado* m_quPrincipal = nullptr;
    int m_linha = -1;
    QSqlRecord m_registro;     // the current record (or the new one)
    QSet<QString> m_alteradas; // columns set through defineCampo since the last load
    QStringList m_colunas;     // the table's real columns (lower case)
    QStringList m_sobDemanda;  // columns read for the shown row only (lower case)
    QList<Vinculo> m_vinculos;
    QList<QWidget*> m_editoresRicos;
    QList<QPointer<QWidget>> m_desabilitados; // bound controls off while there is no record
    QList<QShortcut*> m_atalhos;
    std::array<QPushButton*, QtdBotoesCadastro> m_botoes{};
    bool m_aberta = false;
    int m_mostrando = 0; // > 0 while the window itself fills the controls
};
