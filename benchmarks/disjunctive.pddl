; A task is finished once every item is ready or tagged: a cheap item can be made ready, any
; other can be tagged. Multiplied out, the condition of `finish` has a conjunction for each
; choice of ready or tagged for every item.
(define (domain disjunctive)
  (:requirements :adl :typing)
  (:types item)
  (:predicates (ready ?i - item) (tagged ?i - item) (finished) (cheap ?i - item))
  (:action make-ready :parameters (?i - item) :precondition (cheap ?i) :effect (ready ?i))
  (:action tag :parameters (?i - item) :precondition (not (cheap ?i)) :effect (tagged ?i))
  (:action finish
    :parameters ()
    :precondition (forall (?i - item) (or (ready ?i) (tagged ?i)))
    :effect (finished)))
