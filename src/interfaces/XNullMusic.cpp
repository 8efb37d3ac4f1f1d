/*
 * Silent music from one function-local static built on the first Instance call: Initialize and
 * Play report success, Open reports failure, and the volume reads 0.
 */
#include "interfaces/XNullMusic.h"

XNullMusic& XNullMusic::Instance()
{
    static XNullMusic instance;
    return instance;
}

bool XNullMusic::Initialize(Brellik::IEnvironment*, void*)
{
    return true;
}

void XNullMusic::Release() {}

void XNullMusic::SetVolume(int) {}

int XNullMusic::GetVolume()
{
    return 0;
}

bool XNullMusic::Open(const char*)
{
    return false;
}

bool XNullMusic::Play(int)
{
    return true;
}
