#pragma once

#include "programa/opcoes.h"
#include "kit/frmbasesemtitulo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class TSeletorCor;

// "Configurações do Sistema": the user's display settings, this computer's switches and the
// installation's e-mail and proxy settings on three pages. It edits copies; "&Salvar" writes
// every scope at once (programa/opcoes.h) and applies the Bible layout; closing otherwise discards
// every change, the font edits included.
class TfrmOpcoes : public TfrmBaseSemTitulo
{
    Q_OBJECT
public:
    explicit TfrmOpcoes(QWidget* parent = nullptr);

    // The values as the window holds them now (ports as typed).
    OpcoesSistema opcoes() const;
    // The working copy of a font (changed by "&Fonte", stored only by "&Salvar").
    const QStringList& fonte(FonteOpcoes f) const { return m_fontes[int(f)]; }

    void escolheFonte();
    void escolheImagem();
    void escolheLogo();
    // Returns true when everything was stored (the window then closes).
    bool salva();

private:
    void montaUsuario(QWidget* pagina);
    void montaLocal(QWidget* pagina);
    void montaGlobal(QWidget* pagina);
    void preenche();
    void atualizaHabilitados();
    void confereEndereco();
    void permiteSemTLS(bool marcado);
    QLineEdit* caixaSenha(QWidget* pai, const char* nome, const QString& chave);

    QListWidget* m_gridOpcoes = nullptr;
    QStackedWidget* m_paginas = nullptr;
    QComboBox* m_cbFonte = nullptr;
    TSeletorCor* m_cbCorSelecao = nullptr;
    TSeletorCor* m_cbCorFundoBiblia = nullptr;
    TSeletorCor* m_cbCorDevocionais = nullptr;
    TSeletorCor* m_cbCorAnotacoes = nullptr;
    TSeletorCor* m_cbCorReferencia = nullptr;
    TSeletorCor* m_cbCorTelaCheia = nullptr;
    QLineEdit* m_edtImagem = nullptr;
    QLineEdit* m_edtLogo = nullptr;
    QComboBox* m_cbMonitor = nullptr;
    TSeletorCor* m_cbCorLinha1 = nullptr;
    TSeletorCor* m_cbCorLinha2 = nullptr;
    QComboBox* m_cbTipoBiblia = nullptr;
    QCheckBox* m_ckMostrarMonitor = nullptr;
    QCheckBox* m_ckPedirBackup = nullptr;
    QCheckBox* m_ckPedirSenha = nullptr;
    QCheckBox* m_ckUsaBotaoEditar = nullptr;
    QSpinBox* m_spnBackupsAutomaticos = nullptr;
    QLineEdit* m_edtMailEmail = nullptr;
    QLineEdit* m_edtMailSMTP = nullptr;
    QLineEdit* m_edtMailPorta = nullptr;
    QCheckBox* m_ckMailAutenticacao = nullptr;
    QLineEdit* m_edtMailUser = nullptr;
    QLineEdit* m_edtMailSenha = nullptr;
    QLabel* m_lbMailUser = nullptr;
    QLabel* m_lbMailSenha = nullptr;
    QLabel* m_lbMailEmailInvalido = nullptr;
    QCheckBox* m_ckMailPermiteSemTLS = nullptr;
    QCheckBox* m_ckProxyAtivo = nullptr;
    QLineEdit* m_edtProxyHTTP = nullptr;
    QLineEdit* m_edtProxyPorta = nullptr;
    QLineEdit* m_edtProxyUser = nullptr;
    QLineEdit* m_edtProxySenha = nullptr;
    QList<QLabel*> m_rotulosProxy;
    QLabel* m_lbCofre = nullptr;
    std::array<QStringList, QtdFontesOpcoes> m_fontes;
    bool m_cofreDisponivel = false;
};

// Applies the user's tipoBiblia at once: "P" closes the separate Bible window and shows the
// docked panel (and hides the ribbon group "Leitura"); "F" hides the panel, shows "Leitura" and
// opens the separate window.
void AplicaModoBiblia();
