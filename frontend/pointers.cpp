// Pointer kinds of the target.
#include "frontend/pointers.h"

#include "frontend/pcode.h"
#include "frontend/size.h"

pointer_type_t get_type_pointer_type(const type_t* type) {
    if (!is_type_pointer(type)) return NOT_A_POINTER;
    // What the pointer points to: the type without the object's own pointer
    // level, which is the last of the leading run of pointer declarators.
    type_t target;
    copy_type(&target, type);
    declarator_t* own = get_first_declarator(target.declarator_list);
    for (auto* n = static_cast<declarator_t*>(list_next(own)); n && n->type == POINTER_DECLARATOR;
         n = static_cast<declarator_t*>(list_next(n)))
        own = n;
    list_remove(target.declarator_list, own);
    if (target.declarator_list->count == 0) free_type(&target);
    slocation_t location = get_type_location(&target);
    srange_t range = get_type_range(&target);
    unsigned size = SizeofType(&target);
    free_type(&target);
    if (location == RAM_LOCATION && range == NEAR_RANGE) return RAM8_POINTER;
    if (location == RAM_LOCATION && range == FAR_RANGE) return RAM16_POINTER;
    // Program memory is addressed in 16-bit words; a byte needs the extra
    // byte-within-word bit.
    if (location == ROM_LOCATION) return size == 1 ? ROM24_POINTER : ROM16_POINTER;
    FE_ASSERT(!"pointer to an object without location or range");
}

pointer_type_t get_pcode_pointer_type(const pcode_t* p) {
    type_t view = pcode_type_view(p);
    return get_type_pointer_type(&view);
}
