/*
 * Holds the one program-wide EstadoPrograma, built on the first call to Estado().
 */
#include "base/estado.h"

EstadoPrograma& Estado()
{
    static EstadoPrograma estado;
    return estado;
}
