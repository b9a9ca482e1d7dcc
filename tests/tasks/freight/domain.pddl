; A truck with a few bays delivers packets. Every drive takes one tick of the clock.
(define (domain freight)
  (:requirements :typing :adl)
  (:types thing location trunk-bay time - object truck packets - thing)
  (:predicates (at ?x - thing ?l - location) (held ?p - packets ?b - trunk-bay ?t - truck)
               (free ?b - trunk-bay ?t - truck) (street ?from ?to - location) (clock ?t - time)
               (tick ?now ?later - time) (by ?now ?due - time) (deposited ?p - packets ?l - location ?due - time)
               (at-its-address ?p - packets ?l - location) (spare ?t - truck))
  (:action stow
    :parameters (?p - packets ?t - truck ?b - trunk-bay ?l - location)
    :precondition (and (at ?t ?l) (at ?p ?l) (free ?b ?t))
    :effect (and (not (at ?p ?l)) (not (free ?b ?t)) (held ?p ?b ?t)))
  (:action unstow
    :parameters (?p - packets ?t - truck ?b - trunk-bay ?l - location)
    :precondition (and (at ?t ?l) (held ?p ?b ?t))
    :effect (and (not (held ?p ?b ?t)) (free ?b ?t) (at ?p ?l)))
  (:action steer
    :parameters (?t - truck ?from ?to - location ?now ?later - time)
    :precondition (and (at ?t ?from) (street ?from ?to) (clock ?now) (tick ?now ?later))
    :effect (and (not (at ?t ?from)) (at ?t ?to) (not (clock ?now)) (clock ?later)))
  (:action deposit
    :parameters (?p - packets ?l - location ?now ?due - time)
    :precondition (and (at ?p ?l) (clock ?now) (by ?now ?due))
    :effect (and (not (at ?p ?l)) (deposited ?p ?l ?due) (at-its-address ?p ?l))))
