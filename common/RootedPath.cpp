/*
 * Prefixes paths with a root read from the environment on each call, so a changed variable counts
 * from the next call.
 */
#include "RootedPath.h"

#include <cstdlib>

std::string dataRoot()
{
    const char *root = std::getenv("VYX_ROOT");
    if (root == nullptr || *root == '\0')
        return std::string();
    std::string value(root);
    // "/tmp/t//" becomes "/tmp/t"; a lone "/" survives the loop and becomes the empty root below.
    while (value.size() > 1 && value.back() == '/')
        value.pop_back();
    return value == "/" ? std::string() : value;
}

std::string rootedPath(const std::string &absolutePath)
{
    const std::string root = dataRoot();
    if (root.empty())
        return absolutePath;
    if (!absolutePath.empty() && absolutePath.front() != '/')
        return root + '/' + absolutePath;
    return root + absolutePath;
}

QString rootedPath(const QString &absolutePath)
{
    return QString::fromStdString(rootedPath(absolutePath.toStdString()));
}
