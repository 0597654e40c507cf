/*
 * Builds a model in one locked pass: asks the connection for a name, picks the named or generic
 * builder, and lets CFSDefine::enumFSDEF call back with the rows to store as function sets. The
 * callback finds its builder and model in members that are set only during that pass.
 */
#include "CUPSModelFactory.h"

#include "CFSDefine.h"
#include "CFunctionSet.h"
#include "CGenModelBuilder.h"
#include "CNamedModelBuilder.h"
#include "CUPSModel.h"
#include "IUPSConnection.h"

#include <memory>
#include <string>

namespace kups {

CUPSModelFactory CUPSModelFactory::thisInstance;

CUPSModel *CUPSModelFactory::createUPSModel(IUPSConnection *connection)
{
    std::lock_guard<std::mutex> lock(m_lock);
    CNamedModelBuilder named;
    CGenModelBuilder generic;
    std::string name;
    if (connection) {
        std::string reply;
        if (connection->SendCommand("Si ?", reply) == 0) {
            // A reply "X1 v2\r" yields "X1"; where a space or carriage return is absent, find
            // returns npos and the whole text is kept.
            name = reply.substr(0, reply.find(' '));
            name = name.substr(0, name.find('\r'));
        }
    }

    CModelBuilder *builder = &generic;
    if (named.IsSupportedModel(name.c_str()))
        builder = &named;
    std::unique_ptr<CUPSModel> model(builder->createUPSModel(name.c_str()));
    m_builder = builder;
    m_model = model.get();
    // Clears the shared pointers on every exit, exceptions included, and before the lock is
    // released, because it is declared after it.
    struct Clear
    {
        CUPSModelFactory *factory;
        ~Clear() { factory->m_builder = nullptr, factory->m_model = nullptr; }
    } clear{this};

    if (model) {
        model->EnablePolling(false);
        model->setUPSConnection(connection);
    }
    CFSDefine::enumFSDEF(this);
    if (!model)
        return nullptr;
    model->EnablePolling(true);
    return model.release();
}

void CUPSModelFactory::callbackFSDEF(_FS_DEF *row)
{
    if (!m_builder || !m_model || !row || !row->key)
        return;
    m_model->UpdateFS(row->key, m_builder->createFS(m_model, row->key));
}

} // namespace kups
