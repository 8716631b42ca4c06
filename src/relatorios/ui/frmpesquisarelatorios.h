#pragma once

#include "relatorios/catalogo.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Pesquisa": picks a parameter value from the descriptor's table. Incremental search 120 ms
// after the last key, or any part of the text on Enter / "&Procura".
class TfrmPesquisaRelatorios : public QDialog
{
    Q_OBJECT
public:
    TfrmPesquisaRelatorios(const DescritorParametro& descritor, const QString& texto,
                           QWidget* parent = nullptr);

    QLineEdit* edtPesquisa() const { return m_edt; }
    QTableWidget* grid() const { return m_grid; }
    QLabel* lbRecordCount() const { return m_lbContagem; }
    QLabel* lbVazio() const { return m_lbVazio; }
    QRadioButton* rbIncremental() const { return m_rbIncremental; }
    QRadioButton* rbQualquerParte() const { return m_rbQualquer; }

    void pesquisa();
    // The key of the chosen row (empty when there is none).
    QString chaveEscolhida() const;
    void confirma(); // "&Ok": accepts with a row, cancels without

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    DescritorParametro m_d;
    QTimer m_espera;
    QLineEdit* m_edt = nullptr;
    QTableWidget* m_grid = nullptr;
    QLabel* m_lbContagem = nullptr;
    QLabel* m_lbCaption = nullptr;
    QLabel* m_lbVazio = nullptr;
    QRadioButton* m_rbIncremental = nullptr;
    QRadioButton* m_rbQualquer = nullptr;
};

// Opens the lookup (modal) and gives the chosen key, nullopt when cancelled. Tests answer it.
std::optional<QString> PesquisaValorParametro(const DescritorParametro& d, const QString& texto,
                                              QWidget* pai);
void DefineRespostaPesquisa(
    std::function<std::optional<QString>(const DescritorParametro&, const QString&)> resposta);
