/*
 * Installs the full-screen and projection hooks. Bible passages go to AbreTelaCheiaBiblia. Study
 * requests in modes 3 and 4 show a picture through FonteFigura, in the open full-screen window or
 * a new one. The reading-plan request in mode 2 opens the Bible full screen, then replaces its
 * source with one built from the plan's rows.
 */
#include "programa/ui/acoesprojecao.h"

#include "programa/ui/frmprincipal.h"
#include "biblia/ui/painelbiblia.h"
#include "kit/abrejanela.h"
#include "planosleitura/ui/leitorplano.h"
#include "apresentacao/ui/frmdatashow.h"
#include "apresentacao/ui/frmtelacheia.h"
#include "estudos/ui/ganchosestudo.h"

namespace {

// A picture of the collection (mode 3) or of a study (mode 4), kept in proportion and centred;
// the label over it when the picture could not be read.
class FonteFigura : public FonteProjecao
{
public:
    FonteFigura(int modo, const QImage& figura, const QString& legenda)
        : m_modo(modo), m_figura(figura), m_legenda(legenda)
    {
    }
    int modo() const override { return m_modo; }
    // Each call builds a fresh frame: black background, no reference line, the picture scaled in
    // proportion. The label shows whenever it is non-empty.
    QuadroProjecao quadro() override
    {
        QuadroProjecao q;
        q.mostraReferencia = false;
        q.mostraTexto = !m_legenda.isEmpty();
        q.texto = m_legenda;
        q.temFundo = true;
        q.cor = Qt::black;
        q.figura = m_figura;
        q.proporcional = true;
        return q;
    }

private:
    int m_modo;
    QImage m_figura;
    QString m_legenda;
};

} // namespace

void RegistraAcoesProjecao()
{
    RegistraAcao(Comando::DataShow, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmDataShow>(); });
    DefineAbridorTelaCheiaBiblia(
        [](const QString& sigla, int capitulo, int versiculo, const QStringList& siglas) {
            AbreTelaCheiaBiblia(sigla, capitulo, versiculo, siglas);
        });
    DefineAbridorProjecaoEstudo([](const PedidoProjecaoEstudo& p) {
        // Any mode other than 3 or 4 is a Bible passage and goes straight to the Bible full
        // screen.
        if (p.modo != 3 && p.modo != 4) {
            AbreTelaCheiaBiblia(p.sigla, p.capitulo, p.versiculo, p.siglas);
            return;
        }
        // An open full-screen window is reused and only its source changes. Otherwise a window is
        // created here with no parent, and exibe shows it.
        TfrmTelaCheia* janela = TelaCheiaAberta();
        const bool nova = !janela;
        if (nova) janela = new TfrmTelaCheia();
        janela->defineFonte(std::make_unique<FonteFigura>(p.modo, p.figura, p.legenda));
        janela->exibe();
    });
    DefineAbridorTelaCheia([](const PedidoTelaCheia& p) {
        if (p.modo != 2) {
            AbreTelaCheiaBiblia(p.sigla, p.capitulo, p.versiculo, p.siglas);
            return;
        }
        // The alternating plan: the arrows step through the reading window's rows.
        TfrmTelaCheia* janela = AbreTelaCheiaBiblia(p.sigla, p.capitulo, p.versiculo, p.siglas);
        // With a current row, FontePassos gets the current, previous and next rows, so the arrows
        // move among them. Without one, FonteFixa shows only the given reference and text.
        if (p.atual)
            janela->defineFonte(FontePassos(2, {p.atual, p.anterior, p.proximo}, p.referencia, p.texto));
        else
            janela->defineFonte(FonteFixa(2, p.referencia, p.texto));
    });
}
