/*
 * Hands the whole command line to escala::principal, whose result becomes the exit status.
 */
#include "MedidaEscala.h"

int main(int argc, char** argv)
{
    return escala::principal(argc, argv);
}
