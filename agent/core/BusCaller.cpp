/*
 * Keeps one current sender per thread; nested scopes must end in reverse order to restore it.
 */
#include "BusCaller.h"

namespace {
thread_local std::string deliveringSender;
}

std::string BusCaller::current()
{
    return deliveringSender;
}

BusCaller::Scope::Scope(const std::string &sender) : outer(deliveringSender)
{
    deliveringSender = sender;
}

BusCaller::Scope::~Scope()
{
    deliveringSender = outer;
}
