#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

// Opening the feature windows from the main window.
//
// Single instance: the first call creates the window and puts it into the main window's MDI area
// (ModoJanela::Separada keeps it a window of its own, like the separate Bible); later calls show
// that same window and bring it to the front. The reference is program-wide and clears itself
// when the window is destroyed, so the next call creates a new one.
//
//     AbreJanelaUnica<TfrmOracoes>();
//     AbreJanelaUnica<TfrmParametros>([] { return new TfrmParametros(QStringLiteral("biblia.rtm")); });
//
// Modal: created with the main window as parent, shown modally, freed when it closes.
//
//     AbreJanelaModal<TfrmSobre>();
//     AbreJanelaModal<TfrmFavoritos>([](TfrmFavoritos& f, int r) { if (r == QDialog::Accepted) ... });

enum class ModoJanela
{
    Filha,
    Separada
};

// The main window hosts the child documents; the kit knows it only through this.
class HospedeiroJanelas
{
public:
    virtual ~HospedeiroJanelas() = default;
    virtual void HospedaFilha(QWidget* janela) = 0;
};

QWidget* AbreJanelaUnica(QPointer<QWidget>& instancia, const std::function<QWidget*()>& cria,
                         ModoJanela modo = ModoJanela::Filha);

// Shows a window (child document or not), restores it when minimised, and brings it forward.
void MostraNaFrente(QWidget* janela);

// The parent of modal windows: the main window when there is one.
QWidget* PaiDasModais();

// The program-wide reference of the single window of class T.
template <class T> QPointer<QWidget>& ReferenciaJanelaUnica()
{
    static QPointer<QWidget> instancia;
    return instancia;
}

template <class T> T* AbreJanelaUnica(const std::function<T*()>& cria, ModoJanela modo = ModoJanela::Filha)
{
    return static_cast<T*>(AbreJanelaUnica(
        ReferenciaJanelaUnica<T>(), [&cria]() -> QWidget* { return cria(); }, modo));
}

template <class T> T* AbreJanelaUnica(ModoJanela modo = ModoJanela::Filha)
{
    return AbreJanelaUnica<T>(std::function<T*()>([] { return new T(); }), modo);
}

template <class T> int AbreJanelaModal(const std::function<void(T&, int)>& depois = {})
{
    T janela(PaiDasModais());
    const int resultado = janela.exec();
    if (depois) depois(janela, resultado);
    return resultado;
}
