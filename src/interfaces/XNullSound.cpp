/*
 * Silent sound from one function-local static built on the first Instance call: Initialize and
 * every play report success without sound, GetVolume reads 0 for any group, and the stops do
 * nothing.
 */
#include "interfaces/XNullSound.h"

XNullSound& XNullSound::Instance()
{
    static XNullSound instance;
    return instance;
}

bool XNullSound::Initialize(Brellik::IEnvironment*, void*, int)
{
    return true;
}

void XNullSound::Release() {}

void XNullSound::SetVolume(int, int) {}

int XNullSound::GetVolume(int)
{
    return 0;
}

bool XNullSound::Play(XSoundSample*)
{
    return true;
}

bool XNullSound::PlayLooping(XSoundSample*)
{
    return true;
}

bool XNullSound::PlayAtVolume(XSoundSample*, int, int, int, int)
{
    return true;
}

void XNullSound::Stop(XSoundSample*) {}

void XNullSound::StopAll() {}
