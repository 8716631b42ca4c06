/*
 * Builds the standard pieces of record windows: a code field with a go-to action, named text
 * fields, date boxes that may be empty, and a grid with fixed spacing. PoeCampos then places the
 * caption of each field above it.
 */
#include "kit/formcadastro.h"

#include "kit/caixadata.h"
#include "kit/formularios.h"
#include "kit/frmbasecadastro.h"
#include "kit/janelas.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

QLineEdit* CampoCodigo(TfrmBaseCadastro* janela, QWidget* pai, const QString& dica)
{
    QLineEdit* campo = CampoTexto(pai, "edtCodigo", dica);
    // The code is only shown, never edited; the trailing action calls the window's BuscaCodigo.
    campo->setReadOnly(true);
    campo->setFixedWidth(90);
    campo->setAlignment(Qt::AlignRight);
    QAction* irPara = campo->addAction(janela->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                       QLineEdit::TrailingPosition);
    irPara->setObjectName(QStringLiteral("acIrPara"));
    irPara->setToolTip(QStringLiteral("Ir Para"));
    QObject::connect(irPara, &QAction::triggered, janela, &TfrmBaseCadastro::BuscaCodigo);
    return campo;
}

QLineEdit* CampoTexto(QWidget* pai, const char* nome, const QString& dica)
{
    auto* campo = new QLineEdit(pai);
    campo->setObjectName(QString::fromLatin1(nome));
    if (!dica.isEmpty()) AplicaHint(campo, dica);
    return campo;
}

CaixaData* CaixaDataVazia(QWidget* pai, const char* nome, const QString& dica, int largura)
{
    auto* caixa = new CaixaData(pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    // A largura of zero or below leaves the width free.
    if (largura > 0) caixa->setFixedWidth(largura);
    PermiteDataVazia(caixa);
    if (!dica.isEmpty()) AplicaHint(caixa, dica);
    return caixa;
}

QGridLayout* GradeCadastro(QWidget* pai, const QMargins& margens)
{
    auto* grade = new QGridLayout(pai);
    grade->setContentsMargins(margens);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(4);
    return grade;
}

// Each field uses two grid rows, its caption at linha and the field at linha+1, with the same
// column and span. A caller therefore advances linha by 2 for each row of fields.
void PoeCampos(QGridLayout* grade, int linha, std::initializer_list<CampoGrade> campos)
{
    QWidget* pai = grade->parentWidget();
    // The grid must have a parent widget, as the one from GradeCadastro does, because the captions
    // are created on that widget.
    Q_ASSERT(pai);
    for (const CampoGrade& c : campos)
        grade->addWidget(Rotulo(c.rotulo, pai, nullptr, c.campo), linha, c.coluna, 1, c.colunas);
    for (const CampoGrade& c : campos)
        grade->addWidget(c.campo, linha + 1, c.coluna, 1, c.colunas, c.alinhamento);
}
