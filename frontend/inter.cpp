// Expressions.
#include "frontend/inter.h"

#include <cstdlib>

#include "driver/cerror.h"
#include "frontend/pointers.h"
#include "frontend/size.h"

// Seam: the other expression operations (arithmetic, comparisons, logical
// operators, increments) join this module with the expression work.

pcode_t* reference_object(pcode_t* p) {
    if (is_pcode_function_pointer(p) && is_reference_opcode(p->opcode)) return p;
    if (is_rd_opcode(p->opcode)) {
        // The address of what a pointer reads is the pointer.
        pcode_t* address = p->left;
        p->left = nullptr;
        p->x.next = nullptr;
        free_pcode_list(p);
        return address;
    }
    if (p->structure_reference_flag) {
        // A dereferenced structure pointer already is the structure's address.
        p->structure_reference_flag = 0;
        return p;
    }

    iopcode_t op;
    if (is_pcode_function(p)) {
        op = I_REF_ROM16;
    } else {
        switch (get_pcode_location(p)) {
        case RAM_LOCATION:
            op = get_pcode_range(p) == FAR_RANGE ? I_REF_RAM16 : I_REF_RAM8;
            break;
        case ROM_LOCATION:
            op = SizeofExpression(p) == 1 ? I_REF_ROM24 : I_REF_ROM16;
            break;
        default:
            post_error(999, "object pcode w/o a location specifier found");
            return p;
        }
    }

    pcode_t* r = new_pcode(op, p, nullptr, p->lineno);
    copy_pcode_type(r, p);
    declarator_t* d;
    bool pointers_only = true;
    for (declarator_t* e = get_first_declarator(r->declarator_list); e;
         e = static_cast<declarator_t*>(list_next(e)))
        if (e->type != POINTER_DECLARATOR) pointers_only = false;
    if (!r->declarator_list) {
        r->declarator_list = list_create(sizeof(declarator_t));
        if (!r->declarator_list) post_error(100);
    }
    d = static_cast<declarator_t*>(pointers_only ? list_append(r->declarator_list)
                                                 : list_insert(r->declarator_list));
    if (!d) post_error(100);
    d->type = POINTER_DECLARATOR;
    d->location = get_pcode_location(p);
    d->range = get_pcode_range(p);
    d->qualifier = get_pcode_qualifier(p);
    r->lvalue_flag = 0;
    return r;
}
