#pragma once
// Assets: the resource folder and what is built from it.
//
//   Resources          a path without extension -> an asset of the kind its file gives  resources.h
//   Fields<T>          a component type's template fields, described once               fields.h
//   ComponentRegistry  the component types a World can build from files                component_registry.h
//   Instantiate        templates and live objects copied into the scene                 object_builder.h
//   LoadScene          a scene file in place of the loaded scenes                       object_builder.h
//   ImageData          RGBA pixels to and from PNG                                      image_data.h

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/assets/image_data.h"
#include "engine/assets/object_builder.h"
#include "engine/assets/resources.h"
